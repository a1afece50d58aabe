#include "platform/core/scene_loading.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/backends/headless/headless.h"
#include "platform/core/engine.h"

namespace platform {
namespace {

// Content still arriving (the browser's download) holds the build and fills the first part
// of the bar; once it is all here, the steps fill the rest up to kReady.
TEST(SceneLoading, ContentStillArrivingHoldsTheBuildAndFillsTheFirstPartOfTheBar) {
  Engine engine;
  HeadlessRunner run(engine);
  int built = 0;
  const SceneBuildStep step = [&built](Engine&, SceneObject&) {
    ++built;
    return Status::Ok();
  };
  float arrived = 0;
  SceneLoader& loader = SceneLoader::Of(engine);
  loader.Register(1, {"Scene", {step, step}});
  loader.SetArrival([&arrived] { return arrived; });
  std::shared_ptr<SceneLoadOperation> op = loader.LoadSceneAsync(1);
  ASSERT_NE(op, nullptr);

  struct Case {
    float arrived;
    float progress;
    int built;
  };
  const float share = SceneLoader::kArrivalShare, ready = SceneLoader::kReady;
  const Case cases[] = {
      {0.0f, 0.0f, 0},
      {0.5f, ready * share * 0.5f, 0},
      {0.999f, ready * share * 0.999f, 0},
      {1.0f, ready * (share + (1 - share) * 0.5f), 1},  // the first of two steps
      {1.0f, ready, 2},
      {1.0f, ready, 2},  // withheld until allowed
  };
  for (const Case& c : cases) {
    arrived = c.arrived;
    run.Frame();
    EXPECT_NEAR(op->progress(), c.progress, 1e-6f) << "arrived " << c.arrived;
    EXPECT_EQ(built, c.built) << "arrived " << c.arrived;
  }
  op->allowSceneActivation = true;
  run.Frame();
  EXPECT_TRUE(op->isDone());
}

}  // namespace
}  // namespace platform
