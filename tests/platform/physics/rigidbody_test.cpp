// Bodies: forces, drag, gravity and the setters that take effect in the next step.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "physics_scene.h"
#include "platform/core/log.h"

namespace {

using namespace testing_support;

// A frictionless floor whose top is at y = 0, and a 1 x 1 x 2 box resting on it.
struct Floor : PhysicsScene {
  SceneObject& ground = Box("Ground", {0, -0.5f, 0}, {400, 1, 400});
  SceneObject& car = Box("Car", {0, 0.5f, 0}, {1, 1, 2});
  Rigidbody& body = Body(car, 5);
  Floor() {
    ground.GetComponent<BoxCollider>()->SetMaterial(Ice());
    car.GetComponent<BoxCollider>()->SetMaterial(Ice());
  }
  Vector3 Position() const { return car.GetTransform().Position(); }
};

TEST(Body, ConstantForceReproducesUniformAcceleration) {
  struct Case {
    Vector3 force, relative_force;
    float yaw;
    Vector3 direction;  // of the resulting acceleration
  };
  // 20 N on 5 kg: 4 units/s^2, so 8 units after 2 s.
  const Case cases[] = {
      {{0, 0, 20}, {0, 0, 0}, 0, {0, 0, 1}},
      {{-20, 0, 0}, {0, 0, 0}, 30, {-1, 0, 0}},
      {{0, 0, 0}, {0, 0, 20}, 90, {1, 0, 0}},  // local forward is scene +x after a 90 yaw
      {{0, 0, 0}, {0, 0, 20}, 45, {0.70710678f, 0, 0.70710678f}},
      {{0, 0, 12}, {0, 0, 8}, 0, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    Floor scene;
    scene.car.GetTransform().SetLocalEuler({0, c.yaw, 0});
    auto& push = scene.car.AddComponent<ConstantForce>();
    push.SetForce(c.force);
    push.SetRelativeForce(c.relative_force);
    const Vector3 start = scene.Position();
    scene.Step(100);
    const Vector3 moved = scene.Position() - start;
    const float expected = 0.5f * 4 * 2 * 2;
    EXPECT_NEAR(glm::dot(moved, c.direction), expected, expected * 0.01f) << "yaw " << c.yaw;
    EXPECT_NEAR(glm::length(moved - c.direction * glm::dot(moved, c.direction)), 0, 0.01f);
    EXPECT_NEAR(moved.y, 0, 0.01f);  // it slid on the floor, it did not hop
    EXPECT_NEAR(glm::length(scene.body.Velocity()), 4 * 2, 8 * 0.01f);
  }
}

TEST(Body, FallsUnderGravityOnlyWhenAsked) {
  PhysicsScene scene;
  SceneObject& falling = scene.Box("Falling", {0, 100, 0}, {1, 1, 1});
  SceneObject& floating = scene.Box("Floating", {5, 100, 0}, {1, 1, 1});
  scene.Body(falling);
  scene.Body(floating).SetUseGravity(false);
  scene.Step(50);  // 1 s
  EXPECT_NEAR(falling.GetTransform().Position().y, 100 - 0.5f * 9.81f, 9.81f * 0.5f * 0.01f);
  EXPECT_NEAR(falling.GetComponent<Rigidbody>()->Velocity().y, -9.81f, 0.01f);
  EXPECT_EQ(floating.GetTransform().Position().y, 100);
  // Switched on later, it starts falling from the next step.
  floating.GetComponent<Rigidbody>()->SetUseGravity(true);
  scene.Step(1);
  EXPECT_NEAR(floating.GetComponent<Rigidbody>()->Velocity().y, -9.81f * 0.02f, 1e-4f);
}

TEST(Body, DragFollowsTheStepRule) {
  struct Case {
    float drag, angular_drag;
  };
  const Case cases[] = {{0, 0}, {3, 0.25f}, {0.25f, 3}, {10, 10}};
  for (const Case& c : cases) {
    PhysicsScene scene;
    SceneObject& box = scene.Box("Box", {0, 0, 0}, {1, 1, 1});
    Rigidbody& body = scene.Body(box);
    body.SetUseGravity(false);
    body.SetDrag(c.drag);
    body.SetAngularDrag(c.angular_drag);
    body.SetVelocity({0, 0, 10});
    body.SetAngularVelocity({0, 90, 0});
    float v = 10, w = 90;
    for (int step = 0; step < 25; ++step) {
      scene.Step();
      v /= 1 + c.drag * 0.02f;
      w /= 1 + c.angular_drag * 0.02f;
      ASSERT_NEAR(body.Velocity().z, v, v * 1e-4f) << "drag " << c.drag << " step " << step;
      ASSERT_NEAR(body.AngularVelocity().y, w, w * 1e-3f) << "angular drag " << c.angular_drag;
    }
  }
}

TEST(Body, SettersTakeEffectInTheNextStep) {
  Floor scene;
  scene.body.SetVelocity({0, 0, 10});
  EXPECT_EQ(scene.body.Velocity(), Vector3(0, 0, 10));  // reads back at once
  scene.Step();
  EXPECT_NEAR(scene.Position().z, 0.2f, 1e-4f);

  // Mass: the same force accelerates a lighter body faster from the next step on.
  auto& push = scene.car.AddComponent<ConstantForce>();
  push.SetForce({0, 0, 10});
  scene.Step();
  EXPECT_NEAR(scene.body.Velocity().z, 10 + 2 * 0.02f, 1e-3f);
  scene.body.SetMass(1);
  scene.Step();
  EXPECT_NEAR(scene.body.Velocity().z, 10 + 2 * 0.02f + 10 * 0.02f, 1e-3f);

  // Kinematic: it stops where it is and no force moves it.
  scene.body.SetKinematic(true);
  EXPECT_EQ(scene.body.Velocity(), Vector3(0));
  const Vector3 held = scene.Position();
  scene.Step(10);
  EXPECT_EQ(scene.Position(), held);

  // Back to dynamic: it starts from rest, then the force works again.
  push.SetForce({0, 0, 0});
  scene.body.SetKinematic(false);
  scene.Step(5);
  EXPECT_NEAR(glm::length(scene.body.Velocity()), 0, 1e-3f);
  EXPECT_NEAR(glm::distance(scene.Position(), held), 0, 1e-3f);

  // A velocity set while kinematic waits for the body to become dynamic.
  scene.body.SetKinematic(true);
  scene.body.SetVelocity({3, 0, 0});
  scene.Step(2);
  EXPECT_NEAR(glm::distance(scene.Position(), held), 0, 1e-3f);
  scene.body.SetKinematic(false);
  scene.Step(50);
  EXPECT_NEAR(scene.Position().x - held.x, 3, 0.01f);

  // Angular velocity, in degrees per second about the scene axes.
  scene.body.SetVelocity({0, 0, 0});
  scene.body.SetAngularVelocity({0, 90, 0});
  scene.car.GetTransform().SetLocalEuler({0, 0, 0});
  scene.Step(50);
  EXPECT_NEAR(scene.car.GetTransform().LocalEuler().y, 90 * std::pow(1 / (1 + 0.05f * 0.02f), 25),
              0.5f);
}

TEST(Body, AddForceActsForOneStep) {
  Floor scene;
  scene.body.AddForce({0, 0, 50});  // 10 units/s^2 for 0.02 s
  scene.Step(10);
  EXPECT_NEAR(scene.body.Velocity().z, 0.2f, 1e-4f);
}

TEST(Body, BadValuesFromCodeAreRefused) {
  std::vector<std::string> warnings;
  Log::SetSink([&](LogLevel, std::string_view line) { warnings.emplace_back(line); });
  Floor scene;
  scene.body.SetMass(0);
  scene.body.SetMass(-2);
  scene.body.SetMass(NAN);
  EXPECT_EQ(scene.body.Mass(), 5);
  scene.body.SetVelocity({NAN, 0, 0});
  scene.body.SetDrag(-1);
  EXPECT_EQ(scene.body.Velocity(), Vector3(0));
  EXPECT_EQ(scene.body.Drag(), 0);
  scene.Step(5);
  EXPECT_TRUE(std::isfinite(scene.Position().x));
  Log::SetSink({});
  ASSERT_EQ(warnings.size(), 5u);
  EXPECT_NE(warnings[0].find("Car: Rigidbody mass must be greater than 0"), std::string::npos);
}

}  // namespace
