// Physics components declared in templates: every field, shared surfaces, and bad input.
#include <gtest/gtest.h>

#include <string>

#include "physics_scene.h"
#include "platform/core/resources.h"

namespace {

using namespace testing_support;

// Chains the two stages behind one result: a parse error is passed on with its text, and only a
// node that parsed is instantiated, without a parent. Both stages get the same "Skin/Car" name,
// which the error test below expects to find in the messages.
Result<SceneObject*> Build(Engine& engine, const std::string& json) {
  Result<TemplateNode> node = Resources::ParseTemplate(json, "Skin/Car");
  if (!node) return Error{node.error()};
  return engine.Instantiate(*node, nullptr, "Skin/Car");
}

TEST(PhysicsTemplate, ReadsEveryFieldAndSharedSurfaces) {
  PhysicsScene scene;
  // The first collider takes its surface by path from a child that is declared further down in the
  // same template, so the lookup must not depend on the order in which the parts are written. One
  // combine rule is given as a number and the others as names, to cover both spellings.
  Result<SceneObject*> made = Build(scene.engine, R"({
    "name": "Car", "position": [0, 0.5, 0],
    "components": [
      {"type": "Rigidbody", "mass": 5, "drag": 0.25, "angular_drag": 0.5, "is_kinematic": true,
       "use_gravity": false, "velocity": [0, 0, 3], "angular_velocity": [0, 10, 0]},
      {"type": "ConstantForce", "force": [0, 0, 10], "relative_force": [1, 0, 0]},
      {"type": "BoxCollider", "size": [1.6, 1, 3.2], "center": [0, 0.1, 0], "is_trigger": false,
       "material_from": "Surfaces/Road"},
      {"type": "BoxCollider", "size": [3, 1, 4], "is_trigger": true, "enabled": false,
       "material": {"dynamic_friction": 0.1, "bounciness": 0.5, "bounce_combine": "maximum"}}
    ],
    "children": [{"name": "Surfaces", "children": [
      {"name": "Road", "components": [{"type": "PhysicsMaterial", "dynamic_friction": 0,
        "static_friction": 0, "bounciness": 0.2, "friction_combine": "minimum", "bounce_combine": 3}]},
      {"name": "Stop", "components": [{"type": "PhysicsMaterial", "dynamic_friction": 2,
        "static_friction": 2, "friction_combine": "maximum"}]}]}]
  })");
  // Stops here on a load error, with its text, because the next line dereferences the result.
  ASSERT_TRUE(made) << made.error();
  SceneObject& car = **made;
  const Rigidbody& body = *car.GetComponent<Rigidbody>();
  // No step has run yet, so these are the declared values themselves and can be compared exactly.
  EXPECT_EQ(body.Mass(), 5);
  EXPECT_EQ(body.Drag(), 0.25f);
  EXPECT_EQ(body.AngularDrag(), 0.5f);
  EXPECT_TRUE(body.IsKinematic());
  EXPECT_FALSE(body.UseGravity());
  // Surfaces declared on the colliders stay with them: the body has no material of its own to
  // override them.
  EXPECT_FALSE(body.Material().has_value());
  const ConstantForce& push = *car.GetComponent<ConstantForce>();
  EXPECT_EQ(push.Force(), Vector3(0, 0, 10));
  EXPECT_EQ(push.RelativeForce(), Vector3(1, 0, 0));
  // The colliders come back in the order they were declared: index 0 is the solid one with the
  // road surface, index 1 the disabled trigger with an inline material.
  const auto colliders = car.GetComponents<BoxCollider>();
  ASSERT_EQ(colliders.size(), 2u);
  EXPECT_EQ(colliders[0]->Size(), Vector3(1.6f, 1, 3.2f));
  EXPECT_EQ(colliders[0]->Center(), Vector3(0, 0.1f, 0));
  // Compared as a whole, so every field has to come through the reference. The number 3 given for
  // the bounce rule must arrive as kMaximum.
  const SurfaceMaterial road{.dynamic_friction = 0,
                             .static_friction = 0,
                             .bounciness = 0.2f,
                             .friction_combine = MaterialCombine::kMinimum,
                             .bounce_combine = MaterialCombine::kMaximum};
  EXPECT_EQ(colliders[0]->Material(), road);
  EXPECT_TRUE(colliders[1]->IsTrigger());
  EXPECT_FALSE(colliders[1]->Enabled());
  EXPECT_EQ(colliders[1]->Material().dynamic_friction, 0.1f);
  EXPECT_EQ(colliders[1]->Material().static_friction, 0.6f);  // left out: the default
  EXPECT_EQ(colliders[1]->Material().bounce_combine, MaterialCombine::kMaximum);
  EXPECT_EQ(scene.world.ColliderCount(), 1u);  // the disabled trigger stays out
  // A kinematic body counts as a body in the world too.
  EXPECT_EQ(scene.world.BodyCount(), 1u);
  // A car's list of surfaces, switched by code: the stop surface is copied in.
  colliders[0]->SetMaterial(*car.Find("Surfaces/Stop")->GetComponent<PhysicsMaterial>());
  // The stop surface's 2 has replaced the road's 0.
  EXPECT_EQ(colliders[0]->Material().dynamic_friction, 2);
}

// Each row puts one faulty component on the root of a small template and names a part of the error
// it must cause. A refused template must leave neither objects nor physics parts behind.
TEST(PhysicsTemplate, BadContentIsALoadErrorThatBuildsNothing) {
  struct Case {
    const char* components;
    const char* message;
  };
  // The mass of 1e39 is a valid JSON number but exceeds the largest float, about 3.4e38, so it is
  // refused as out of range before the mass rule matters. The row with both an empty material and
  // a reference to "Part" expects the complaint about the reference, which is why the clash of the
  // two forms is tested separately after the loop.
  const Case cases[] = {
      {R"({"type": "Rigidbody", "mass": 0})",
       "mass must be greater than 0 on a dynamic body (got 0)"},
      {R"({"type": "Rigidbody", "mass": -5})", "mass must be greater than 0 on a dynamic body"},
      {R"({"type": "Rigidbody", "drag": -1})", "drag must not be negative"},
      {R"({"type": "Rigidbody", "angular_drag": -0.1})", "angular_drag must not be negative"},
      {R"({"type": "Rigidbody", "mass": 1e39})", "field 'mass': number out of range"},
      {R"({"type": "Rigidbody", "velocity": [0, "fast", 0]})",
       "field 'velocity': expected a number"},
      {R"({"type": "BoxCollider", "size": [1, -1, 1]})",
       "size must not be negative (got [1, -1, 1])"},
      {R"({"type": "BoxCollider", "size": [1, 1]})",
       "field 'size': expected an array of 3 numbers"},
      {R"({"type": "BoxCollider", "enabled": "yes"})", "field 'enabled': expected a boolean"},
      {R"({"type": "BoxCollider", "material": {"dynamic_friction": -1}})",
       "dynamic_friction must not be negative"},
      {R"({"type": "BoxCollider", "material": {"bounciness": 1.5}})",
       "bounciness must lie within 0..1"},
      {R"({"type": "BoxCollider", "material": {"grip": 1}})", "unknown material key 'grip'"},
      {R"({"type": "BoxCollider", "material": {"friction_combine": "sum"}})",
       "unknown value 'sum' (expected one of average, minimum, multiply, maximum)"},
      {R"({"type": "BoxCollider", "material": 0.5})", "expected a material object"},
      {R"({"type": "BoxCollider", "material_from": "Nowhere"})",
       "reference 'Nowhere' does not resolve"},
      {R"({"type": "BoxCollider", "material_from": "Part"})",
       "reference 'Part' has no PhysicsMaterial component"},
      {R"({"type": "BoxCollider", "material": {}, "material_from": "Part"})",
       "has no PhysicsMaterial"},
      {R"({"type": "PhysicsMaterial", "static_friction": -2})",
       "static_friction must not be negative"},
      {R"({"type": "ConstantForce", "force": [0, 0, null]})", "field 'force': expected a number"},
  };
  for (const Case& c : cases) {
    PhysicsScene scene;
    // The child "Part" has no components. A reference to it therefore resolves but finds no
    // surface, while "Nowhere" fails one stage earlier, at the lookup.
    const std::string json =
        std::string(R"({"name": "Car", "children": [{"name": "Part"}], "components": [)") +
        c.components + "]}";
    Result<SceneObject*> made = Build(scene.engine, json);
    ASSERT_FALSE(made) << c.components;
    // Searches for a substring, since the full message also carries the template name and the
    // node, checked on the next line.
    EXPECT_NE(made.error().find(c.message), std::string::npos) << made.error();
    EXPECT_NE(made.error().find("Skin/Car: node '(root)'"), std::string::npos) << made.error();
    // The scene is new for each row, so a count of zero shows that even the valid child "Part" was
    // not left behind.
    EXPECT_EQ(scene.engine.ObjectCount(), 0u);
    EXPECT_EQ(scene.world.BodyCount() + scene.world.ColliderCount(), 0u);
  }
  // Both forms at once are refused when the reference itself is sound.
  PhysicsScene scene;
  // "Ice" does have a PhysicsMaterial, with all its fields at their defaults, so the only thing
  // left to refuse is that both forms are given.
  Result<SceneObject*> both = Build(scene.engine, R"({"name": "Car",
    "children": [{"name": "Ice", "components": [{"type": "PhysicsMaterial"}]}],
    "components": [{"type": "BoxCollider", "material": {}, "material_from": "Ice"}]})");
  ASSERT_FALSE(both);
  EXPECT_NE(both.error().find("give either material or material_from, not both"),
            std::string::npos);
}

// A mass of 0 is refused on a dynamic body, as the table above shows, but accepted on a kinematic
// one. The mass is set before the switch to dynamic, so the body is never dynamic without one.
TEST(PhysicsTemplate, KinematicBodyMayWaitWithoutMassAndStartsWithOne) {
  PhysicsScene scene;
  Result<SceneObject*> made = Build(scene.engine, R"({"name": "Car", "components": [
    {"type": "Rigidbody", "mass": 0, "is_kinematic": true}, {"type": "BoxCollider"}]})");
  ASSERT_TRUE(made) << made.error();
  Rigidbody& body = *(*made)->GetComponent<Rigidbody>();
  body.SetMass(5);
  body.SetKinematic(false);
  // Fifty steps of 0.02 s make one second of free fall with no ground below, so the speed reaches
  // 9.81 downwards whatever the mass.
  scene.Step(50);
  EXPECT_NEAR(body.Velocity().y, -9.81f, 0.01f);
}

}  // namespace
