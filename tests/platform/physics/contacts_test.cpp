// Contact and trigger reports: when they fire, what they carry, who receives them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physics_scene.h"

namespace {

using namespace testing_support;

struct Landing : PhysicsScene {
  SceneObject& ground = Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  ContactLog& ground_log = ground.AddComponent<ContactLog>();
  SceneObject& box = Box("Box", {0, 2, 0}, {1, 1, 1});
  Rigidbody& body = Body(box);
  ContactLog& box_log = box.AddComponent<ContactLog>();
};

TEST(Contact, BeginsOncePerTouchAndEndsOnceOnSeparation) {
  Landing scene;
  scene.Step(100);  // falls 1.5, lands, rests
  EXPECT_EQ(scene.box_log.events, (std::vector<std::string>{"begin:Ground"}));
  EXPECT_EQ(scene.ground_log.events, (std::vector<std::string>{"begin:Box"}));

  // What the box heard: the ground pushes it up, at the ground's surface, from below.
  const Contact& hit = scene.box_log.last_begin;
  EXPECT_EQ(hit.other, &scene.ground);
  EXPECT_EQ(hit.collider, scene.box.GetComponent<BoxCollider>());
  EXPECT_EQ(hit.other_collider, scene.ground.GetComponent<BoxCollider>());
  ASSERT_FALSE(hit.points.empty());
  for (const ContactPoint& p : hit.points) {
    EXPECT_NEAR(p.normal.y, 1, 1e-3f);
    EXPECT_NEAR(p.point.y, 0, 0.05f);
    EXPECT_LE(hit.points.front().separation, p.separation);  // deepest first
  }
  EXPECT_LT(hit.relative_velocity.y, -5);  // it was falling at about 5.4 units/s
  EXPECT_NEAR(scene.ground_log.last_begin.points.front().normal.y, -1, 1e-3f);
  EXPECT_NEAR(scene.ground_log.last_begin.relative_velocity.y, -hit.relative_velocity.y, 1e-4f);

  // Lifted off: one end each, then silence.
  scene.body.SetUseGravity(false);
  scene.body.SetVelocity({0, 2, 0});
  scene.Step(100);
  EXPECT_EQ(scene.box_log.events, (std::vector<std::string>{"begin:Ground", "end:Ground"}));
  EXPECT_EQ(scene.ground_log.events, (std::vector<std::string>{"begin:Box", "end:Box"}));
  EXPECT_EQ(scene.world.TouchingPairCount(), 0u);
}

TEST(Contact, SlidingAcrossTilesTouchesEachTileOnce) {
  PhysicsScene scene;
  std::vector<ContactLog*> tiles;
  for (int i = 0; i < 5; ++i) {
    SceneObject& tile = scene.Box("Tile" + std::to_string(i), {0, -0.5f, i * 4.0f}, {4, 1, 4});
    tile.GetComponent<BoxCollider>()->SetMaterial(PhysicsScene::Ice());
    tiles.push_back(&tile.AddComponent<ContactLog>());
  }
  SceneObject& car = scene.Box("Car", {0, 0.5f, 0}, {1, 1, 1});
  car.GetComponent<BoxCollider>()->SetMaterial(PhysicsScene::Ice());
  scene.Body(car).SetVelocity({0, 0, 5});
  ContactLog& log = car.AddComponent<ContactLog>();
  scene.Step(150);  // 15 units: from the first tile to beyond the last one's far edge
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(tiles[i]->begins, 1) << i;
    EXPECT_EQ(tiles[i]->ends, i == 4 ? 0 : 1) << i;
  }
  EXPECT_EQ(log.begins, 5);
  EXPECT_EQ(log.ends, 4);
}

TEST(Contact, ReportsReachEveryActiveComponentOfBothObjectsInCreationOrder) {
  PhysicsScene scene;
  SceneObject& ground = scene.Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  ContactLog& first = ground.AddComponent<ContactLog>();
  ContactLog& second = ground.AddComponent<ContactLog>();
  ContactLog& disabled = ground.AddComponent<ContactLog>();
  disabled.SetEnabled(false);
  // Made right to left, so creation order differs from any spatial order.
  for (const char* name : {"C", "B", "A"}) {
    const float x = name[0] == 'A' ? -4.0f : name[0] == 'B' ? 0.0f : 4.0f;
    scene.Body(scene.Box(name, {x, 0.45f, 0}, {1, 1, 1}));
  }
  scene.Step();
  const std::vector<std::string> expected{"begin:C", "begin:B", "begin:A"};
  EXPECT_EQ(first.events, expected);
  EXPECT_EQ(second.events, expected);
  EXPECT_TRUE(disabled.events.empty());
}

struct Crossing : PhysicsScene {
  // A 1-wide box crossing a 2-wide trigger at 5 units/s along x, without gravity.
  SceneObject& zone = Trigger("Zone", {0, 0, 0}, {2, 2, 2});
  ContactLog& zone_log = zone.AddComponent<ContactLog>();
  // Starts off the 0.1 grid of its steps, so no step ends exactly at the boundary.
  SceneObject& box = Box("Box", {-3.05f, 0, 0}, {1, 1, 1});
  Rigidbody& body = Body(box);
  ContactLog& box_log = box.AddComponent<ContactLog>();
  Crossing() {
    body.SetUseGravity(false);
    body.SetVelocity({5, 0, 0});
  }
};

TEST(Trigger, EntersOnceStaysEveryOverlappingStepAndExitsOnce) {
  Crossing scene;
  int overlapping_steps = 0;
  for (int step = 0; step < 60; ++step) {
    scene.Step();
    // Real overlap of the two boxes (their half widths add to 1.5).
    const float x = scene.box.GetTransform().Position().x;
    if (std::abs(x) < 1.5f) ++overlapping_steps;
    EXPECT_EQ(scene.box_log.stays, overlapping_steps) << "step " << step << " x " << x;
  }
  EXPECT_GT(overlapping_steps, 10);
  EXPECT_EQ(scene.box_log.enters, 1);
  EXPECT_EQ(scene.box_log.exits, 1);
  EXPECT_EQ(scene.zone_log.enters, 1);
  EXPECT_EQ(scene.zone_log.stays, overlapping_steps);
  EXPECT_EQ(scene.zone_log.exits, 1);
  EXPECT_EQ(scene.box_log.begins + scene.box_log.ends, 0);  // a trigger never pushes or touches
  EXPECT_NEAR(scene.body.Velocity().x, 5, 1e-4f);
  // Enter comes before the first stay, exit after the last.
  EXPECT_EQ(scene.box_log.events.front(), "enter:Zone");
  EXPECT_EQ(scene.box_log.events[1], "stay:Zone");
  EXPECT_EQ(scene.box_log.events.back(), "exit:Zone");
}

TEST(Trigger, OverlapMeansTheRealShapesNotTheirBounds) {
  PhysicsScene scene;
  // A trigger turned 45 degrees: its bounds reach x = 1.414, its shape only at the corners.
  SceneObject& zone = scene.Trigger("Zone", {0, 0, 0}, {2, 2, 2});
  zone.GetTransform().SetLocalEuler({0, 45, 0});
  ContactLog& log = zone.AddComponent<ContactLog>();
  // Near the bounds' corner (1.2, 1.2) but outside the diamond |x| + |z| < 1.414.
  SceneObject& box = scene.Box("Box", {1.2f, 0, 1.2f}, {0.2f, 0.2f, 0.2f});
  scene.Body(box).SetUseGravity(false);
  scene.Step(5);
  EXPECT_EQ(log.enters, 0);
  // Moved inside the shape: now it overlaps.
  box.GetTransform().SetLocalPosition({0.5f, 0, 0.5f});
  scene.Step();
  EXPECT_EQ(log.enters, 1);
  EXPECT_EQ(log.stays, 1);
}

TEST(Trigger, KinematicAndStaticRules) {
  PhysicsScene scene;
  SceneObject& zone = scene.Trigger("Zone", {0, 0, 0}, {2, 2, 2});
  ContactLog& zone_log = zone.AddComponent<ContactLog>();
  SceneObject& wall = scene.Box("Wall", {0.5f, 0, 0}, {1, 1, 1});  // static: no report
  ContactLog& wall_log = wall.AddComponent<ContactLog>();
  SceneObject& waiting = scene.Box("Waiting", {-0.5f, 0, 0}, {1, 1, 1});
  scene.Body(waiting).SetKinematic(true);  // a kinematic body in a trigger is reported
  SceneObject& other_wall = scene.Box("OtherWall", {-0.5f, 0.5f, 0}, {1, 1, 1});
  ContactLog& other_wall_log = other_wall.AddComponent<ContactLog>();
  scene.Step(3);
  EXPECT_EQ(zone_log.events, (std::vector<std::string>{"enter:Waiting", "stay:Waiting",
                                                       "stay:Waiting", "stay:Waiting"}));
  EXPECT_TRUE(wall_log.events.empty());        // static and static
  EXPECT_TRUE(other_wall_log.events.empty());  // static and kinematic solids do not touch
}

TEST(Trigger, CollidersOfOneBodyIgnoreEachOther) {
  PhysicsScene scene;
  SceneObject& car = scene.Box("Car", {0, 0, 0}, {1, 1, 2});
  Rigidbody& body = scene.Body(car);
  body.SetUseGravity(false);
  body.SetVelocity({0, 0, 5});
  ContactLog& car_log = car.AddComponent<ContactLog>();
  // A gust trigger on a child and a second trigger on the car itself, both around the car.
  SceneObject& gust = scene.Trigger("Gust", {0, 0, 0}, {4, 2, 4}, &car);
  ContactLog& gust_log = gust.AddComponent<ContactLog>();
  car.AddComponent<BoxCollider>().SetSize({3, 3, 3});
  car.GetComponents<BoxCollider>().back()->SetTrigger(true);
  SceneObject& loose = scene.Box("Loose", {0, 0, 3.2f}, {1, 1, 1});
  scene.Body(loose).SetUseGravity(false);
  scene.Step(15);
  for (const std::string& e : car_log.events) EXPECT_EQ(e.find("Gust"), std::string::npos) << e;
  for (const std::string& e : gust_log.events) EXPECT_EQ(e.find("Car"), std::string::npos) << e;
  EXPECT_EQ(gust_log.enters, 1);
  EXPECT_EQ(gust_log.events.front(), "enter:Loose");
  EXPECT_GE(car_log.enters, 1);  // the car's own trigger met the loose box
}

TEST(Contact, DisabledColliderEndsItsContacts) {
  Landing scene;
  scene.Step(100);
  ASSERT_EQ(scene.box_log.begins, 1);
  scene.ground.GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_EQ(scene.box_log.ends, 0);  // reported with the next step's reports
  scene.Step();
  EXPECT_EQ(scene.box_log.events, (std::vector<std::string>{"begin:Ground", "end:Ground"}));
  EXPECT_EQ(scene.ground_log.events, (std::vector<std::string>{"begin:Box", "end:Box"}));
  scene.Step(10);
  EXPECT_LT(scene.box.GetTransform().Position().y, 0.3f);  // nothing holds it up now
  scene.ground.GetComponent<BoxCollider>()->SetEnabled(true);
  scene.Step();
  EXPECT_EQ(scene.box_log.begins, 2);
  EXPECT_EQ(scene.box_log.ends, 1);
}

// Switches its own object's collider off when the contact begins.
class SwitchOffOnTouch : public Component {
 public:
  void OnContactBegin(const Contact& c) override { c.collider->SetEnabled(false); }
};

TEST(Contact, ColliderSwitchedOffInsideAReportEndsInTheSameStep) {
  Landing scene;
  scene.box.AddComponent<SwitchOffOnTouch>();
  scene.Step(100);
  EXPECT_EQ(scene.box_log.events, (std::vector<std::string>{"begin:Ground", "end:Ground"}));
  EXPECT_EQ(scene.ground_log.events, (std::vector<std::string>{"begin:Box", "end:Box"}));
}

// Destroys the other object of the first contact or trigger it hears about.
class DestroyOther : public Component {
 public:
  void OnContactBegin(const Contact& c) override { GetEngine().Destroy(*c.other); }
  void OnTriggerStay(const TriggerContact& t) override {
    if (++stays == 2) GetEngine().Destroy(*t.other);
  }
  int stays = 0;
};

TEST(Contact, DestroyedMidContactLeavesNoBodyAndHearsNothingMore) {
  Landing scene;
  scene.ground.AddComponent<DestroyOther>();
  Ref<SceneObject> box = &scene.box;
  // One frame of five steps: the box is destroyed in the first and gone from the world in the
  // second; the ground hears the end then, the box's own components nothing more.
  for (int i = 0; i < 20 && box; ++i) scene.engine.Frame(0.1f);
  EXPECT_FALSE(box);
  EXPECT_EQ(scene.ground_log.events, (std::vector<std::string>{"begin:Box", "end:Box"}));
  EXPECT_EQ(scene.world.BodyCount(), 0u);
  EXPECT_EQ(scene.world.ColliderCount(), 1u);
  EXPECT_EQ(scene.world.TouchingPairCount(), 0u);
  scene.Step(10);
}

TEST(Contact, ObjectDestroyedBeforeAStepEndsItsContactsInThatStep) {
  Landing scene;
  std::vector<std::string> ground_heard;
  scene.ground_log.copy_to = &ground_heard;
  scene.Step(100);
  // Marked now, freed when the frame ends; the frame's step already leaves it out.
  scene.engine.Destroy(scene.ground);
  scene.Step();
  EXPECT_EQ(scene.box_log.events, (std::vector<std::string>{"begin:Ground", "end:Ground"}));
  EXPECT_EQ(ground_heard, (std::vector<std::string>{"begin:Box"}));  // destroyed: deaf
  EXPECT_EQ(scene.world.ColliderCount(), 1u);
  scene.Step(20);
  EXPECT_LT(scene.box.GetTransform().Position().y, 0);  // nothing holds it up
  EXPECT_EQ(scene.world.TouchingPairCount(), 0u);
}

// Destroys an object from its per-frame hook, after the frame's physics steps.
class DestroyInFrame : public Component {
 public:
  void OnFrame() override {
    if (SceneObject* alive = target.get(); alive && !alive->IsDestroyed())
      GetEngine().Destroy(*alive);
  }
  Ref<SceneObject> target;
};

TEST(Contact, ObjectFreedBetweenStepsIsNeverNamedInAReport) {
  Landing scene;
  scene.Step(100);
  // Freed at the end of this frame, before any further step: no report can name it any more.
  scene.box.AddComponent<DestroyInFrame>().target = &scene.ground;
  scene.Step();
  EXPECT_EQ(scene.world.ColliderCount(), 1u);
  scene.Step(20);
  EXPECT_LT(scene.box.GetTransform().Position().y, 0);
  EXPECT_EQ(scene.box_log.events, (std::vector<std::string>{"begin:Ground"}));
  EXPECT_EQ(scene.world.TouchingPairCount(), 0u);
}

TEST(Trigger, DestroyedInsideATriggerReportStopsItsStays) {
  Crossing scene;
  scene.zone.AddComponent<DestroyOther>();
  Ref<SceneObject> box = &scene.box;
  for (int i = 0; i < 20 && box; ++i) scene.engine.Frame(0.1f);
  EXPECT_FALSE(box);
  EXPECT_EQ(scene.zone_log.enters, 1);
  EXPECT_EQ(scene.zone_log.stays, 2);
  EXPECT_EQ(scene.zone_log.exits, 1);
  EXPECT_EQ(scene.world.BodyCount(), 0u);
}

TEST(Contact, RemovingTheBodyLeavesAStaticColliderThatStopsTouchingTheGround) {
  Landing scene;
  scene.Step(100);
  scene.box.RemoveComponent(scene.body);
  scene.Step(2);
  EXPECT_EQ(scene.box_log.events, (std::vector<std::string>{"begin:Ground", "end:Ground"}));
  EXPECT_EQ(scene.world.BodyCount(), 0u);
  EXPECT_EQ(scene.world.ColliderCount(), 2u);
  const float y = scene.box.GetTransform().Position().y;
  scene.Step(10);
  EXPECT_EQ(scene.box.GetTransform().Position().y, y);
}

TEST(Contact, DeactivatedObjectLeavesAndComesBack) {
  Landing scene;
  scene.Step(100);
  scene.box.SetActive(false);
  EXPECT_EQ(scene.world.BodyCount(), 0u);
  scene.Step();
  EXPECT_EQ(scene.ground_log.events, (std::vector<std::string>{"begin:Box", "end:Box"}));
  EXPECT_EQ(scene.box_log.ends, 0);  // an inactive object hears nothing
  scene.box.SetActive(true);
  scene.Step(5);
  EXPECT_EQ(scene.world.BodyCount(), 1u);
  EXPECT_EQ(scene.ground_log.begins, 2);
  EXPECT_EQ(scene.box_log.begins, 2);
}

}  // namespace
