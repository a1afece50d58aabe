// Touches that begin and end between two steps' ends: every substep's contacts are reported,
// in the order they happened, with the step they happened in.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "physics_scene.h"

namespace {

using namespace testing_support;

// Fast, weightless boxes; steps of 0.02 s in three substeps, so 0.2 units a substep at 30/s.
struct SubstepCase {
  const char* name;
  std::function<SceneObject&(PhysicsScene&)> build;  // returns the moving box, logged
  int steps;
  std::vector<std::string> events;  // what the moving box hears, in order
  int step_of_all;                  // the step in which all of them arrive (from 1)
};

SceneObject& Mover(PhysicsScene& scene, Vector3 position, Vector3 size, Vector3 velocity) {
  SceneObject& box = scene.Box("Mover", position, size);
  Rigidbody& body = scene.Body(box);
  body.SetUseGravity(false);
  body.SetVelocity(velocity);
  box.GetComponent<BoxCollider>()->SetMaterial(PhysicsScene::Ice());
  return box;
}

const SubstepCase kCases[] = {
    // A springy wall: the box meets it after the fourth step's first substep and is 0.4 units
    // away again at that step's end.
    {"hit and bounce off within one step",
     [](PhysicsScene& scene) -> SceneObject& {
       SurfaceMaterial springy = PhysicsScene::Ice();
       springy.bounciness = 1;
       springy.bounce_combine = MaterialCombine::kMaximum;
       scene.Box("Wall", {2.75f, 0, 0}, {0.5f, 4, 4})
           .GetComponent<BoxCollider>()
           ->SetMaterial(springy);
       return Mover(scene, {0.01f, 0, 0}, {1, 1, 1}, {30, 0, 0});
     },
     8,
     {"begin:Wall", "end:Wall"},
     4},
    // Two rails on either side, the later-made one met first: reports follow the touches, not
    // the colliders' order.
    {"two touches in one step, in the order they happened",
     [](PhysicsScene& scene) -> SceneObject& {
       scene.Box("Late", {4.9f, 0, -0.999f}, {6, 1, 1});
       scene.Box("Early", {4.7f, 0, 0.999f}, {6, 1, 1});
       return Mover(scene, {1.05f, 0, 0}, {1, 1, 1}, {30, 0, 0});
     },
     2,
     {"begin:Early", "begin:Late"},
     1},
    // A thin gate crossed in a substep and a half: in and out between two steps' ends.
    {"trigger entered and left within one step",
     [](PhysicsScene& scene) -> SceneObject& {
       scene.Trigger("Gate", {0, 0, 0}, {0.3f, 2, 2});
       return Mover(scene, {-3.05f, 0, 0}, {0.3f, 0.3f, 0.3f}, {60, 0, 0});
     },
     6,
     {"enter:Gate", "stay:Gate", "exit:Gate"},
     3},
};

TEST(SubstepContacts, TouchesBetweenStepEndsAreReportedInOrderInTheirStep) {
  for (const SubstepCase& c : kCases) {
    SCOPED_TRACE(c.name);
    PhysicsScene scene;
    SceneObject& mover = c.build(scene);
    ContactLog& log = mover.AddComponent<ContactLog>();
    std::vector<int> step_of;  // per event, the step it arrived in
    for (int step = 1; step <= c.steps; ++step) {
      scene.Step();
      while (step_of.size() < log.events.size()) step_of.push_back(step);
    }
    EXPECT_EQ(log.events, c.events);
    for (std::size_t i = 0; i < step_of.size(); ++i)
      EXPECT_EQ(step_of[i], c.step_of_all) << log.events[i];
  }
}

}  // namespace
