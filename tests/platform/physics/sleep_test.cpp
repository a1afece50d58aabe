// Resting bodies sleep to save the solver's time; whatever the game does to one wakes it.
#include <gtest/gtest.h>

#include "physics_scene.h"
#include "platform/core/tween.h"

namespace testing_support {
namespace {

struct RestingBox {
  PhysicsScene scene;
  SceneObject& ground = scene.Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
  SceneObject& box = scene.Box("Box", {0, 0.5f, 0}, {1, 1, 1});
  Rigidbody& body = scene.Body(box, 5);
  RestingBox() { scene.Step(250); }  // five seconds at rest: long past the sleep delay
};

TEST(Sleep, ALongRestingBodyStillAnswersEveryChange) {
  {
    RestingBox rest;
    rest.body.SetVelocity({0, 0, 10});
    rest.scene.Step(10);
    EXPECT_GT(rest.box.GetTransform().Position().z, 1.0f) << "velocity";
  }
  {
    RestingBox rest;
    auto& push = rest.box.AddComponent<ConstantForce>();
    push.SetForce({50, 0, 0});
    rest.scene.Step(25);
    EXPECT_GT(rest.box.GetTransform().Position().x, 0.5f) << "constant force";
  }
  {
    RestingBox rest;
    SceneObject& holder = rest.scene.engine.CreateObject("Holder");
    rest.box.SetParent(&holder);
    holder.GetTransform().SetPosition({0, 3, 0});  // lifted with its parent: it falls back down
    rest.scene.Step(60);
    EXPECT_NEAR(rest.box.GetTransform().Position().y, 0.5f, 0.05f) << "teleport";
  }
  {
    RestingBox rest;
    SceneObject& mover = rest.scene.Box("Mover", {-4, 0.5f, 0}, {1, 1, 1});
    rest.scene.Body(mover, 1).SetKinematic(true);
    rest.scene.engine.Tweens().MoveLocalAxis(mover, Axis::kX, 4, 1).SetEase(Ease::kLinear);
    for (int i = 0; i < 60; ++i) rest.scene.engine.Frame(1.0f / 60);
    EXPECT_GT(rest.box.GetTransform().Position().x, 0.5f) << "pushed by a kinematic mover";
  }
}

}  // namespace
}  // namespace testing_support

namespace testing_support {
namespace {

// A body put to sleep stays where the scene carries it (a level sliding on under a parked car)
// and costs no solving; an awake body running into it wakes it and pushes it.
TEST(Sleep, ABodyPutToSleepRidesWithTheSceneAndWakesWhenHit) {
  RestingBox rest;
  SceneObject& holder = rest.scene.engine.CreateObject("Holder");
  rest.box.SetParent(&holder);
  rest.body.Sleep();
  rest.scene.Step(1);
  holder.GetTransform().SetPosition({0, 2, 0});  // carried up with its parent: it stays there
  rest.scene.Step(30);
  EXPECT_NEAR(rest.box.GetTransform().Position().y, 2.5f, 1e-4f);
  holder.GetTransform().SetPosition({0, 0, 0});
  rest.scene.Step(5);
  EXPECT_NEAR(rest.box.GetTransform().Position().x, 0, 1e-4f);
  SceneObject& runner = rest.scene.Box("Runner", {-4, 0.5f, 0}, {1, 1, 1});
  rest.scene.Body(runner, 5).SetVelocity({12, 0, 0});
  rest.scene.Step(40);
  EXPECT_GT(rest.box.GetTransform().Position().x, 0.3f) << "hit by an awake body";
}

}  // namespace
}  // namespace testing_support
