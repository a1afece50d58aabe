// A canvas on a headless engine, layouts built from inline JSON, and a probe whose bindable
// operations record what reached them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backends/headless/headless.h"
#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/ui/ui.h"

namespace testing_support {

// Records every bound call as "name" or "name:value".
class UiProbe : public platform::Component {
 public:
  void Hit() { calls.push_back("hit"); }
  void Page(int page) { calls.push_back("page:" + std::to_string(page)); }
  void Flag(bool on) { calls.push_back(std::string("flag:") + (on ? "on" : "off")); }
  // std::to_string writes six decimals, so 1.5 is recorded as "amount:1.500000".
  void Amount(float amount) { calls.push_back("amount:" + std::to_string(amount)); }
  void Named(const std::string& name) { calls.push_back("named:" + name); }
  // Grows until a test clears it; tests that compare several steps clear it in between.
  std::vector<std::string> calls;
};

class UiTest : public ::testing::Test {
 protected:
  // No CanvasScaler is added, so layouts measure in pixels until a test adds one.
  UiTest() {
    run.SetScreenSize({1080, 1920});
    canvas_object = &engine.CreateObject("Canvas");
    canvas = &canvas_object->AddComponent<platform::ui::Canvas>();
  }

  // Reports bad JSON and a failed instantiation the same way, as an error, so tests of broken
  // layouts need not know which step refused. Without a parent the layout goes under the fixture's
  // canvas.
  platform::Result<platform::SceneObject*> TryBuild(const std::string& json,
                                                    platform::SceneObject* parent = nullptr) {
    platform::Result<platform::TemplateNode> node =
        platform::Resources::ParseTemplate(json, "ui/Test");
    if (!node) return platform::Error{node.error()};
    return engine.Instantiate(*node, parent ? parent : canvas_object, "ui/Test");
  }

  platform::SceneObject& Build(const std::string& json, platform::SceneObject* parent = nullptr) {
    platform::Result<platform::SceneObject*> made = TryBuild(json, parent);
    EXPECT_TRUE(made) << made.error();
    // After a failure the canvas stands in, so the test can go on without a null reference; the
    // failure above is already recorded.
    return made ? **made : *canvas_object;
  }

  // Falls back to the root when the path finds nothing, again after recording a failure.
  platform::SceneObject& At(platform::SceneObject& root, const char* path) {
    platform::SceneObject* found = root.Find(path);
    EXPECT_NE(found, nullptr) << path;
    return found ? *found : root;
  }

  // Keeps HitTest's order, topmost first.
  std::vector<std::string> HitNames(platform::Vector2 pixels) {
    std::vector<std::string> names;
    for (const platform::ui::UiHit& hit : platform::ui::HitTest(engine, pixels))
      names.push_back(hit.object->Name());
    return names;
  }

  // Declared before the runner, which is built from it and so has to go first when the fixture is
  // torn down.
  platform::Engine engine;
  platform::HeadlessRunner run{engine};
  platform::SceneObject* canvas_object = nullptr;
  platform::ui::Canvas* canvas = nullptr;
};

}  // namespace testing_support
