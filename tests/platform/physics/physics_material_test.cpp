// Surfaces: friction and bounce with their combine rules, static against dynamic friction.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "physics_scene.h"

namespace {

using namespace testing_support;

struct Pair {
  SurfaceMaterial ground, box;
};

// A 1 x 1 x 1 box of mass 2 resting on a wide ground, the two with their own surfaces.
struct Surfaces : PhysicsScene {
  SceneObject& ground = Box("Ground", {0, -0.5f, 0}, {200, 1, 200});
  SceneObject& box = Box("Box", {0, 0.5f, 0}, {1, 1, 1});
  Rigidbody& body = Body(box, 2);
  explicit Surfaces(const Pair& pair) {
    ground.GetComponent<BoxCollider>()->SetMaterial(pair.ground);
    box.GetComponent<BoxCollider>()->SetMaterial(pair.box);
    Step(5);  // settle
  }
};

SurfaceMaterial Friction(float friction, MaterialCombine rule) {
  return {.dynamic_friction = friction, .static_friction = friction, .friction_combine = rule};
}

TEST(Surface, FrictionCombinesByTheRuleOfHigherRank) {
  using enum MaterialCombine;
  struct Case {
    MaterialCombine ground_rule, box_rule;
    float combined;  // of 0.2 (ground) and 0.6 (box)
  };
  const Case cases[] = {
      {kAverage, kAverage, 0.4f}, {kMinimum, kAverage, 0.2f},   {kAverage, kMultiply, 0.12f},
      {kMaximum, kMinimum, 0.6f}, {kMultiply, kMinimum, 0.12f}, {kMinimum, kMinimum, 0.2f},
  };
  for (const Case& c : cases) {
    Surfaces scene({Friction(0.2f, c.ground_rule), Friction(0.6f, c.box_rule)});
    scene.body.SetVelocity({0, 0, 6});
    const float start = scene.box.GetTransform().Position().z;
    scene.Step(300);
    // Sliding friction decelerates at mu * g: it stops after v^2 / (2 mu g).
    const float expected = 36 / (2 * c.combined * 9.81f);
    const float slid = scene.box.GetTransform().Position().z - start;
    EXPECT_NEAR(slid, expected, expected * 0.05f) << "combined " << c.combined;
    EXPECT_NEAR(scene.body.Velocity().z, 0, 0.01f);
  }
}

TEST(Surface, StaticFrictionHoldsUntilPushedHarderThenDynamicFrictionActs) {
  const SurfaceMaterial grippy{.dynamic_friction = 0.1f,
                               .static_friction = 0.5f,
                               .friction_combine = MaterialCombine::kMinimum};
  const float weight = 2 * 9.81f;
  {
    // Pushed with 0.3 of its weight: static friction (0.5) holds it.
    Surfaces scene({grippy, grippy});
    scene.box.AddComponent<ConstantForce>().SetForce({0, 0, 0.3f * weight});
    scene.Step(100);
    EXPECT_NEAR(scene.box.GetTransform().Position().z, 0, 0.01f);
  }
  {
    // Pushed with 0.7 of it: it breaks loose and accelerates at (0.7 - 0.1) g.
    Surfaces scene({grippy, grippy});
    scene.box.AddComponent<ConstantForce>().SetForce({0, 0, 0.7f * weight});
    scene.Step(100);
    const float expected = 0.5f * 0.6f * 9.81f * 2 * 2;
    EXPECT_NEAR(scene.box.GetTransform().Position().z, expected, expected * 0.03f);
  }
}

TEST(Surface, BounceCombinesAndReturnsThatShareOfTheSpeed) {
  using enum MaterialCombine;
  struct Case {
    float ground, box;
    MaterialCombine ground_rule, box_rule;
    float combined;
  };
  const Case cases[] = {
      {0.8f, 0.0f, kMaximum, kAverage, 0.8f},  {0.8f, 0.4f, kAverage, kAverage, 0.6f},
      {0.8f, 0.5f, kMultiply, kAverage, 0.4f}, {0.8f, 0.3f, kAverage, kMinimum, 0.3f},
      {0.0f, 0.0f, kAverage, kAverage, 0.0f},
  };
  for (const Case& c : cases) {
    PhysicsScene scene;
    SceneObject& ground = scene.Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    ground.GetComponent<BoxCollider>()->SetMaterial(
        {.bounciness = c.ground, .bounce_combine = c.ground_rule});
    SceneObject& ball = scene.Box("Ball", {0, 3.013f, 0}, {0.5f, 0.5f, 0.5f});
    ball.GetComponent<BoxCollider>()->SetMaterial(
        {.bounciness = c.box, .bounce_combine = c.box_rule});
    Rigidbody& body = scene.Body(ball);
    float impact = 0, rebound = 0;
    for (int step = 0; step < 60; ++step) {
      const float before = body.Velocity().y;
      scene.Step();
      if (before < -1 && body.Velocity().y > before + 1) {  // this step hit the ground
        impact = before;
        rebound = body.Velocity().y;
        break;
      }
    }
    ASSERT_LT(impact, -5) << "combined " << c.combined;
    EXPECT_NEAR(rebound / -impact, c.combined, 0.06f) << "combined " << c.combined;
  }
}

TEST(Surface, ABodysMaterialReplacesItsColliders) {
  Surfaces scene(
      {Friction(0.5f, MaterialCombine::kAverage), Friction(0.5f, MaterialCombine::kAverage)});
  scene.body.SetMaterial(PhysicsScene::Ice());  // minimum of 0 and 0.5: no friction at all
  scene.body.SetVelocity({0, 0, 5});
  scene.Step(50);
  EXPECT_NEAR(scene.body.Velocity().z, 5, 0.01f);
  scene.body.ClearMaterial();  // back to the collider's own 0.5 from the next step
  scene.Step(5);
  EXPECT_NEAR(scene.body.Velocity().z, 5 - 0.5f * 9.81f * 0.1f, 0.05f);
}

}  // namespace
