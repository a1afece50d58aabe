// The order of one frame: input, then each physics step (per-step calls, the Bullet step, its
// contact and trigger reports), then the per-frame calls, timed sequences, tweens, destruction,
// and only then what the backend draws.
#include "platform/core/engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/sequence.h"
#include "platform/core/tween.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_world.h"

namespace {

using namespace platform;

// Writes each hook it hears into a shared log. The body it watches moves 1 unit/s along z, so
// its position tells whether the Bullet step has run: 0.02 more after each step.
class FrameProbe : public Component {
 public:
  std::vector<std::string>* log = nullptr;
  Rigidbody* body = nullptr;
  SceneObject* doomed = nullptr;
  bool recording = false;

  void OnPhysicsStep() override {
    if (!recording) return;
    const bool touch = GetEngine().GetInput().Pointer().pressed_this_frame;
    log->push_back(std::string("step") + (touch ? " touch" : "") + " z=" + Z());
  }
  void OnTriggerEnter(const TriggerContact&) override { Note("enter"); }
  void OnTriggerStay(const TriggerContact&) override { Note("stay"); }
  void OnFrame() override {
    if (!recording) return;
    log->push_back("frame z=" + Z());
    if (doomed) GetEngine().Destroy(*doomed);
  }
  Sequence EveryFrame() {
    for (;;) {
      co_await NextFrame();
      Note("sequence");
    }
  }

 private:
  void Note(const char* what) {
    if (recording) log->push_back(what);
  }
  std::string Z() const {
    const float z = body->Object().GetTransform().Position().z;
    return std::to_string(static_cast<int>(z * 100 + 0.5f));  // in hundredths
  }
};

class DestroyProbe : public Component {
 public:
  std::vector<std::string>* log = nullptr;
  void OnDestroy() override { log->push_back("destroy"); }
};

TEST(FrameOrder, InputStepsFrameSequencesTweensDestructionThenRender) {
  Engine engine;
  std::vector<std::string> log;
  engine.System<PhysicsWorld>();

  SceneObject& mover = engine.CreateObject("Mover");
  mover.AddComponent<BoxCollider>().SetSize({1, 1, 1});
  Rigidbody& body = mover.AddComponent<Rigidbody>();
  body.SetUseGravity(false);
  body.SetVelocity({0, 0, 1});
  SceneObject& zone = engine.CreateObject("Zone");
  zone.AddComponent<BoxCollider>().SetSize({10, 10, 10});
  zone.GetComponent<BoxCollider>()->SetTrigger(true);

  SceneObject& doomed = engine.CreateObject("Doomed");
  doomed.AddComponent<DestroyProbe>().log = &log;
  MeshRenderer& doomed_mesh = doomed.AddComponent<MeshRenderer>();

  FrameProbe& probe = mover.AddComponent<FrameProbe>();
  probe.log = &log;
  probe.body = &body;
  probe.StartSequence(probe.EveryFrame());
  float value = 0;
  engine.Tweens().To(
      &mover, [&value] { return value; },
      [&value, &probe, &log](float v) {
        value = v;
        if (probe.recording) log.push_back("tween");
      },
      1, 10);
  engine.Frame(Time::kFixedStep / 2);  // starts everything; no physics step yet
  ASSERT_NEAR(mover.GetTransform().Position().z, 0, 1e-6f);
  RenderWorld& world = engine.System<RenderWorld>();
  ASSERT_EQ(std::count(world.Meshes().begin(), world.Meshes().end(), &doomed_mesh), 1);

  probe.recording = true;
  probe.doomed = &doomed;
  engine.GetInput().FeedPress({10, 10});
  engine.Frame(Time::kFixedStep * 1.5f);  // with the half step left over: two steps
  // What the backend draws next no longer holds the destroyed object.
  log.push_back(std::count(world.Meshes().begin(), world.Meshes().end(), &doomed_mesh) == 0
                    ? "render"
                    : "render with the destroyed object");

  const std::vector<std::string> expected = {
      "step touch z=0",  // input first: the steps already see this frame's touch
      "enter",           // the reports follow the Bullet step of the same physics step
      "stay",            //
      "step touch z=2",  // the second step, after the first one's Bullet step
      "stay",            //
      "frame z=4",       // per-frame calls after every step
      "sequence",        // then timed sequences resume
      "tween",           // then tweens advance
      "destroy",         // then what was marked goes
      "render",          // and the backend draws what is left
  };
  EXPECT_EQ(log, expected);
}

}  // namespace
