#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/tween.h"
#include "support/probe.h"

using platform::Engine;
using platform::SceneObject;
using testing_support::Probe;

namespace {

class LifecycleTest : public ::testing::Test {
 protected:
  std::vector<std::string> log;  // outlives the engine, whose teardown still writes to it
  Engine engine;
  void Frame() { engine.Frame(1.0f / 60); }
};

TEST_F(LifecycleTest, HooksRunInOrderAcrossActivationChanges) {
  SceneObject& object = engine.CreateObject("A");
  auto& probe = object.AddComponent<Probe>(&log);
  EXPECT_EQ(log, (std::vector<std::string>{"A:create", "A:activate"}));
  Frame();
  Frame();
  EXPECT_EQ(probe.frames, 2);
  object.SetActive(false);
  Frame();
  object.SetActive(true);
  Frame();
  EXPECT_EQ(probe.frames, 3);
  probe.record_frames = true;
  engine.Destroy(object);
  Frame();
  // A doomed object still runs the frame it was destroyed in.
  EXPECT_EQ(log, (std::vector<std::string>{"A:create", "A:activate", "A:first", "A:deactivate",
                                           "A:activate", "A:frame", "A:deactivate", "A:destroy"}));
}

TEST_F(LifecycleTest, ChildOfInactiveParentWaitsForActivation) {
  SceneObject& parent = engine.CreateObject("P");
  parent.SetActive(false);
  SceneObject& child = engine.CreateObject("C", &parent);
  child.AddComponent<Probe>(&log);
  Frame();
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(child.ActiveInHierarchy());
  parent.SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"C:create", "C:activate"}));
  // An inactive child stays silent when the parent comes back.
  child.SetActive(false);
  parent.SetActive(false);
  parent.SetActive(true);
  EXPECT_EQ(log.back(), "C:deactivate");
}

TEST_F(LifecycleTest, NeverActivatedObjectIsDestroyedWithoutHooks) {
  SceneObject& object = engine.CreateObject("Hidden");
  object.SetActive(false);
  object.AddComponent<Probe>(&log);
  engine.Destroy(object);
  Frame();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(engine.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, DestructionWaitsForFrameEndAndTakesChildren) {
  SceneObject& parent = engine.CreateObject("P");
  SceneObject& child = engine.CreateObject("C", &parent);
  auto& probe = child.AddComponent<Probe>(&log);
  platform::Ref<SceneObject> child_ref = &child;
  engine.Destroy(parent);
  EXPECT_TRUE(child_ref);  // still there until the frame ends
  EXPECT_TRUE(child.IsDestroyed());
  Frame();
  EXPECT_FALSE(child_ref);
  EXPECT_EQ(engine.ObjectCount(), 0u);
  EXPECT_EQ(log, (std::vector<std::string>{"C:create", "C:activate", "C:first", "C:deactivate",
                                           "C:destroy"}));
  (void)probe;
}

TEST_F(LifecycleTest, DisabledComponentSkipsFramesButKeepsItsObject) {
  SceneObject& object = engine.CreateObject("A");
  auto& probe = object.AddComponent<Probe>(&log);
  Frame();
  probe.SetEnabled(false);
  Frame();
  probe.SetEnabled(true);
  Frame();
  EXPECT_EQ(probe.frames, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"A:create", "A:activate", "A:first", "A:deactivate",
                                           "A:activate"}));
}

TEST_F(LifecycleTest, PhysicsStepsFollowTheFixedStep) {
  SceneObject& object = engine.CreateObject("A");
  auto& probe = object.AddComponent<Probe>();
  for (int i = 0; i < 60; ++i) Frame();  // one second
  EXPECT_EQ(probe.steps, 50);
  engine.GetTime().SetTimeScale(0.5f);
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_EQ(probe.steps, 75);
  EXPECT_NEAR(engine.GetTime().Realtime(), 2.0, 1e-4);
  EXPECT_NEAR(engine.GetTime().GameTime(), 1.5, 1e-4);
  EXPECT_EQ(engine.GetTime().FrameCount(), 120u);
}

TEST_F(LifecycleTest, FindsComponentsInChildrenAndByPath) {
  SceneObject& root = engine.CreateObject("Root");
  SceneObject& a = engine.CreateObject("A", &root);
  SceneObject& b = engine.CreateObject("B", &a);
  b.AddComponent<Probe>();
  a.SetActive(false);
  EXPECT_EQ(root.GetComponentInChildren<Probe>(), nullptr);
  EXPECT_NE(root.GetComponentInChildren<Probe>(true), nullptr);
  EXPECT_EQ(root.GetComponentsInChildren<Probe>(true).size(), 1u);
  EXPECT_EQ(root.Find("A/B"), &b);
  EXPECT_EQ(root.Find("A/Missing"), nullptr);
  EXPECT_EQ(b.Path(), "Root/A/B");
}

TEST_F(LifecycleTest, UnloadSceneKeepsPersistentRoots) {
  SceneObject& kept = engine.CreateObject("Hub");
  engine.KeepAcrossScenes(kept);
  engine.CreateObject("Level");
  engine.UnloadScene();
  Frame();
  ASSERT_EQ(engine.Roots().size(), 1u);
  EXPECT_EQ(engine.Roots()[0], &kept);
}

TEST_F(LifecycleTest, ReparentingKeepsTheScenePose) {
  SceneObject& holder = engine.CreateObject("Holder");
  holder.GetTransform().SetLocalPosition({10, 0, 5});
  holder.GetTransform().SetLocalEuler({0, 90, 0});
  SceneObject& car = engine.CreateObject("Car");
  car.GetTransform().SetLocalPosition({1, 2, 3});
  car.SetParent(&holder);
  const platform::Vector3 world = car.GetTransform().Position();
  EXPECT_NEAR(world.x, 1, 1e-4);
  EXPECT_NEAR(world.y, 2, 1e-4);
  EXPECT_NEAR(world.z, 3, 1e-4);
}

// Notes its number each frame; one of them switches others on and off from its own frame.
class Numbered : public platform::Component {
 public:
  int number = 0;
  std::vector<int>* called = nullptr;
  std::vector<SceneObject*> switch_off, switch_on;
  void OnFrame() override {
    called->push_back(number);
    for (SceneObject* o : switch_off) o->SetActive(false);
    for (SceneObject* o : switch_on) o->SetActive(true);
    switch_off.clear();
    switch_on.clear();
  }
};

// Receivers are called in creation order across the hook list's words, and a walk calls exactly
// those that are active when it reaches them.
TEST_F(LifecycleTest, FrameWalkSeesSwitchesMadeDuringIt) {
  std::vector<int> called;
  std::vector<SceneObject*> objects;
  for (int i = 0; i < 150; ++i) {
    SceneObject& object = engine.CreateObject("N" + std::to_string(i));
    auto& numbered = object.AddComponent<Numbered>();
    numbered.number = i;
    numbered.called = &called;
    objects.push_back(&object);
  }
  Frame();
  objects[140]->SetActive(false);
  objects[10]->SetActive(false);
  Frame();  // both start again only once active: their first frames ran already
  auto& switcher = *objects[70]->GetComponent<Numbered>();
  switcher.switch_off = {objects[130], objects[20]};
  switcher.switch_on = {objects[140], objects[10]};
  called.clear();
  Frame();
  std::vector<int> expected;
  for (int i = 0; i < 150; ++i)
    if (i != 10 && i != 130) expected.push_back(i);  // 10 is behind the walk, 130 off in time
  EXPECT_EQ(called, expected);
  called.clear();
  Frame();
  expected.clear();
  for (int i = 0; i < 150; ++i)
    if (i != 20 && i != 130) expected.push_back(i);
  EXPECT_EQ(called, expected);
}

}  // namespace

namespace {

// A parent whose hooks read its child while the whole tree is being destroyed.
class ReadsChild : public platform::Component {
 public:
  testing_support::Probe* child = nullptr;
  int seen_frames = -1;
  void OnDeactivate() override { seen_frames = child->frames; }
  void OnDestroy() override { seen_frames += child->frames; }
};

TEST(Destruction, ParentHooksStillReachTheirChildren) {
  std::vector<std::string> log;
  int seen = 0;
  {
    Engine engine;
    SceneObject& parent = engine.CreateObject("P");
    SceneObject& child = engine.CreateObject("C", &parent);
    auto& probe = child.AddComponent<testing_support::Probe>(&log);
    auto& reader = parent.AddComponent<ReadsChild>();
    reader.child = &probe;
    engine.Frame(1.0f / 60);
    engine.Destroy(parent);
    engine.Frame(1.0f / 60);
    EXPECT_EQ(engine.ObjectCount(), 0u);
    seen = 1;
  }
  EXPECT_EQ(seen, 1);
  // Every component of the tree is switched off before any is destroyed.
  EXPECT_EQ(log, (std::vector<std::string>{"C:create", "C:activate", "C:first", "C:deactivate",
                                           "C:destroy"}));
}

// A scene that takes over at frame end (as the scene loader does) starts before that frame
// is drawn, so a screen it hides in its first frame is never on screen.
class LateJoiner : public platform::EngineSystem {
 public:
  explicit LateJoiner(Engine& engine) : engine_(engine) {}
  void FrameEnd() override {
    if (!join) return;
    join = false;
    SceneObject& screen = engine_.CreateObject("Late");
    screen.AddComponent<Hider>(log);
  }
  struct Hider : Probe {
    using Probe::Probe;
    void OnFirstFrame() override {
      Probe::OnFirstFrame();
      Object().SetActive(false);
    }
  };
  bool join = false;
  std::vector<std::string>* log = nullptr;

 private:
  Engine& engine_;
};

TEST_F(LifecycleTest, ObjectJoiningAtFrameEndStartsBeforeTheFrameEnds) {
  LateJoiner& joiner = engine.System<LateJoiner>();
  Frame();
  joiner.log = &log;
  joiner.join = true;
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"Late:create", "Late:activate", "Late:first",
                                           "Late:deactivate"}));
  SceneObject* late = engine.FindObject("Late");
  ASSERT_NE(late, nullptr);
  EXPECT_FALSE(late->ActiveInHierarchy());
  Frame();
  EXPECT_EQ(log.size(), 4u);  // no second first frame, no frame while hidden
}

}  // namespace
