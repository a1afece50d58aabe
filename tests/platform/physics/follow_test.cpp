// Bodies and colliders in step with their objects: moved by tweens, by parents, by code.
#include <gtest/gtest.h>

#include "physics_scene.h"
#include "platform/core/tween.h"

namespace {

using namespace testing_support;

Vector3 BulletCenter(PhysicsWorld& world, SceneObject& object) {
  Vector3 center{NAN};
  EXPECT_TRUE(world.ColliderPose(*object.GetComponent<BoxCollider>(), &center, nullptr));
  return center;
}

TEST(Follow, KinematicColliderFollowsATweenedParent) {
  PhysicsScene scene;
  SceneObject& level = scene.engine.CreateObject("Level");
  SceneObject& mover = scene.Box("Mover", {0, 0, 1}, {1, 1, 1}, &level);
  scene.Body(mover).SetKinematic(true);
  SceneObject& gate = scene.Trigger("Gate", {10, 0, 1}, {1, 4, 4});
  ContactLog& gate_log = gate.AddComponent<ContactLog>();
  scene.engine.Tweens().MoveLocal(level, {10, 0, 0}, 1).SetEase(Ease::kLinear);
  // One step per frame: each step sees the pose the previous frame's tween left.
  for (int frame = 0; frame < 60; ++frame) {
    const Vector3 before = mover.GetTransform().Position();
    scene.Step();
    EXPECT_NEAR(glm::distance(BulletCenter(scene.world, mover), before), 0, 1e-4f) << frame;
    // The gate sees the mover once the mover's real box reaches it (x > 9).
    const bool inside = before.x > 9 + 1e-3f;
    EXPECT_EQ(gate_log.enters, inside ? 1 : 0) << frame << " x " << before.x;
  }
  EXPECT_EQ(gate_log.enters, 1);
}

TEST(Follow, ASlidingLevelCarriesItsBordersAndTriggers) {
  PhysicsScene scene;
  SceneObject& floor = scene.Box("Floor", {0, -0.5f, 0}, {40, 1, 80});
  floor.GetComponent<BoxCollider>()->SetMaterial(PhysicsScene::Ice());
  // The level: a border at z = 15 and a slot trigger at z = 12, static colliders without bodies.
  SceneObject& level = scene.engine.CreateObject("Level");
  SceneObject& border = scene.Box("Border", {0, 1, 15}, {20, 2, 0.5f}, &level);
  ContactLog& border_log = border.AddComponent<ContactLog>();
  scene.Trigger("Slot", {0, 1, 12}, {4, 2, 2}, &level);
  SceneObject& car = scene.Box("Car", {0, 0.5f, 0.013f}, {1, 1, 1});
  car.GetComponent<BoxCollider>()->SetMaterial(PhysicsScene::Ice());
  Rigidbody& body = scene.Body(car);
  ContactLog& car_log = car.AddComponent<ContactLog>();
  // The level slides back by 10 (with the default easing), then the car drives in.
  scene.engine.Tweens().MoveAxis(level, Axis::kZ, -10, 0.8f);
  scene.Step(50);
  EXPECT_EQ(border.GetTransform().Position().z, 5);
  EXPECT_NEAR(glm::distance(BulletCenter(scene.world, border), Vector3(0, 1, 5)), 0, 1e-4f);
  body.SetVelocity({0, 0, 5});
  scene.Step(50);
  EXPECT_EQ(border_log.begins, 1);
  EXPECT_NEAR(car.GetTransform().Position().z, 5 - 0.25f - 0.5f,
              0.02f);            // stopped at the moved border
  EXPECT_EQ(car_log.enters, 1);  // through the moved slot at z = 2
  EXPECT_EQ(car_log.exits, 1);
}

// A border that slides up to a resting car and stops short neither touches it nor loses it: the
// broadphase's bounds of a sliding collider reach ahead of it, the contacts stay exact.
TEST(Follow, ABorderSlidingUpToACarStopsShortWithoutTouching) {
  PhysicsScene scene;
  SceneObject& floor = scene.Box("Floor", {0, -0.5f, 0}, {40, 1, 80});
  floor.GetComponent<BoxCollider>()->SetMaterial(PhysicsScene::Ice());
  SceneObject& level = scene.engine.CreateObject("Level");
  SceneObject& border = scene.Box("Border", {0, 1, 15}, {20, 2, 0.5f}, &level);
  ContactLog& border_log = border.AddComponent<ContactLog>();
  SceneObject& car = scene.Box("Car", {0, 0.5f, 0.013f}, {1, 1, 1});
  car.GetComponent<BoxCollider>()->SetMaterial(PhysicsScene::Ice());
  Rigidbody& body = scene.Body(car);
  scene.Step(10);
  // Fast and straight at the car: the last steps move the border by half a unit each.
  scene.engine.Tweens().MoveAxis(level, Axis::kZ, -13.3f, 0.6f).SetEase(Ease::kLinear);
  scene.Step(40);
  EXPECT_NEAR(border.GetTransform().Position().z, 1.7f, 1e-4f);
  EXPECT_EQ(border_log.begins, 0);  // 0.7 units apart
  EXPECT_NEAR(glm::length(body.Velocity()), 0, 1e-3f);
  body.SetVelocity({0, 0, 2});
  scene.Step(50);
  EXPECT_EQ(border_log.begins, 1);
  EXPECT_NEAR(car.GetTransform().Position().z, 1.7f - 0.25f - 0.5f, 0.02f);
}

TEST(Follow, DynamicChildRidesAMovingParent) {
  struct Case {
    const char* name;
    Vector3 move, turn;
  };
  const Case cases[] = {
      {"slide back", {0, 0, -30}, {0, 0, 0}},
      {"slide sideways", {12, 0, 0}, {0, 0, 0}},
      {"turn", {0, 0, 0}, {0, 90, 0}},
      {"slide and turn", {5, 0, -20}, {0, -45, 0}},
  };
  for (const Case& c : cases) {
    PhysicsScene scene;
    SceneObject& level = scene.engine.CreateObject("Level");
    SceneObject& ground = scene.Box("Ground", {0, -0.5f, 0}, {30, 1, 30}, &level);
    ContactLog& ground_log = ground.AddComponent<ContactLog>();
    // A parked car, at rest on the level's ground.
    SceneObject& parked = scene.Box("Parked", {2, 0.5f, 3}, {1.6f, 1, 3.2f}, &level);
    Rigidbody& parked_body = scene.Body(parked, 5);
    // A car sliding on the level's ice keeps its own velocity relative to the level.
    SceneObject& slider = scene.Box("Slider", {-6, 0.5f, -6}, {1, 1, 1}, &level);
    slider.GetComponent<BoxCollider>()->SetMaterial(PhysicsScene::Ice());
    ground.GetComponent<BoxCollider>()->SetMaterial(
        {.dynamic_friction = 0,
         .static_friction = 0,
         .friction_combine = MaterialCombine::kMinimum});
    scene.Body(slider).SetVelocity({0, 0, 2});
    scene.Step(10);
    ASSERT_EQ(ground_log.begins, 2) << c.name;
    const Vector3 parked_start = parked.GetTransform().LocalPosition();
    const Vector3 slider_start = slider.GetTransform().LocalPosition();
    TweenEngine& tweens = scene.engine.Tweens();
    tweens.MoveLocal(level, c.move, 0.8f);
    tweens.RotateLocal(level, c.turn, 0.8f);
    scene.Step(60);  // 1.2 s: the move and 0.4 s of rest
    EXPECT_NEAR(glm::distance(parked.GetTransform().LocalPosition(), parked_start), 0, 0.02f)
        << c.name;
    EXPECT_NEAR(glm::length(parked_body.Velocity()), 0, 0.05f) << c.name;
    // It keeps its scene velocity: under a parent that only slides, 2 units/s along local z.
    if (c.turn == Vector3(0)) {
      const Vector3 slid = slider.GetTransform().LocalPosition() - slider_start;
      EXPECT_NEAR(slid.z, 2 * 1.2f, 0.05f) << c.name;
      EXPECT_NEAR(slid.x, 0, 0.02f) << c.name;
    }
    EXPECT_NEAR(glm::distance(slider.GetComponent<Rigidbody>()->Velocity(), Vector3(0, 0, 2)), 0,
                0.01f);
    EXPECT_EQ(ground_log.ends, 0) << c.name;  // nothing fell off or bounced up
  }
}

TEST(Follow, KinematicBodyTurnedByCodeEveryFrame) {
  PhysicsScene scene;
  SceneObject& car = scene.Box("Car", {0, 0.5f, 0}, {1.6f, 1, 3.2f});
  car.GetComponent<BoxCollider>()->SetCenter({0, 0.2f, 0});
  scene.Body(car, 5).SetKinematic(true);
  for (int frame = 0; frame < 20; ++frame) {
    // Aiming: the waiting car turns with the finger and stays at its start point.
    car.GetTransform().SetLocalEuler({0, -45.0f + frame * 4.5f, 0});
    car.GetTransform().SetLocalPosition({0, 0.5f, 0});
    scene.Step();
    Vector3 center;
    Quaternion rotation;
    ASSERT_TRUE(scene.world.ColliderPose(*car.GetComponent<BoxCollider>(), &center, &rotation));
    EXPECT_NEAR(glm::distance(center, Vector3(0, 0.7f, 0)), 0, 1e-5f);
    EXPECT_NEAR(std::abs(glm::dot(rotation, car.GetTransform().Rotation())), 1, 1e-5f);
  }
}

TEST(Follow, ColliderSizeCentreAndScaleChangesReachTheWorld) {
  PhysicsScene scene;
  SceneObject& holder = scene.engine.CreateObject("Holder");
  SceneObject& box = scene.Box("Box", {0, 0, 0}, {1, 1, 1}, &holder);
  BoxCollider& collider = *box.GetComponent<BoxCollider>();
  // A body resting on a box that grows and shrinks.
  SceneObject& rider = scene.Box("Rider", {0, 1.0f, 0}, {0.5f, 0.5f, 0.5f});
  scene.Body(rider);
  scene.Step(25);
  EXPECT_NEAR(rider.GetTransform().Position().y, 0.75f, 0.01f);
  collider.SetSize({1, 1.1f, 1});
  collider.SetCenter({0, 0.05f, 0});  // top now at 0.6; the rider is pushed up onto it
  scene.Step(25);
  EXPECT_NEAR(rider.GetTransform().Position().y, 0.85f, 0.01f);
  holder.GetTransform().SetLocalScale(Vector3(0.5f));  // top at 0.3; the rider falls onto it
  scene.Step(50);
  EXPECT_NEAR(rider.GetTransform().Position().y, 0.55f, 0.01f);
}

}  // namespace
