#include <gtest/gtest.h>

#include "platform/core/engine.h"

using namespace platform;

namespace {

using Marks = std::vector<std::pair<std::string, std::uint64_t>>;  // label and frame

class Sequencer : public Component {
 public:
  explicit Sequencer(Marks& out) : marks(out) {}
  Marks& marks;  // outlives the component

  Sequence Steps() {
    Mark("start");
    co_await Wait(0.1f);
    Mark("after 0.1");
    co_await NextFrame();
    Mark("next frame");
    co_await Inner();
    Mark("after inner");
  }
  Sequence Inner() {
    co_await Wait(0.5f);
    Mark("inner");
  }
  Sequence Realtime() {
    co_await WaitRealtime(0.2f);
    Mark("realtime");
  }
  void Mark(const char* label) { marks.emplace_back(label, GetEngine().GetTime().FrameCount()); }
};

class SequenceTest : public ::testing::Test {
 protected:
  Marks marks;
  Engine engine;
  SceneObject& object = engine.CreateObject("S");
  Sequencer& owner = object.AddComponent<Sequencer>(marks);
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60);
  }
};

TEST_F(SequenceTest, ResumesAtSimulatedTimes) {
  owner.StartSequence(owner.Steps());
  ASSERT_EQ(owner.marks.size(), 1u);  // runs to its first wait at once
  Frames(60);
  // 0.1 s = frame 6; the next frame is 7; 0.5 s later is frame 37.
  EXPECT_EQ(
      owner.marks,
      (Marks{
          {"start", 0}, {"after 0.1", 6}, {"next frame", 7}, {"inner", 37}, {"after inner", 37}}));
}

TEST_F(SequenceTest, RealtimeWaitIgnoresTimeScale) {
  engine.GetTime().SetTimeScale(0);
  owner.StartSequence(owner.Realtime());
  Frames(11);
  EXPECT_TRUE(owner.marks.empty());
  Frames(1);
  ASSERT_EQ(owner.marks.size(), 1u);
  EXPECT_EQ(owner.marks[0].second, 12u);
}

TEST_F(SequenceTest, StopsWithHandleDeactivationAndDestruction) {
  SequenceHandle stopped = owner.StartSequence(owner.Steps());
  stopped.Stop();
  EXPECT_FALSE(stopped.Running());
  owner.StartSequence(owner.Steps());
  object.SetActive(false);
  object.SetActive(true);
  SequenceHandle last = owner.StartSequence(owner.Steps());
  EXPECT_TRUE(last.Running());
  engine.Destroy(object);
  Frames(1);
  EXPECT_FALSE(last.Running());
  Frames(60);
  EXPECT_EQ(marks.size(), 3u);  // three starts, nothing resumed
  EXPECT_EQ(engine.Sequences().Count(), 0u);
}

TEST_F(SequenceTest, CannotStartOnInactiveObject) {
  object.SetActive(false);
  EXPECT_FALSE(owner.StartSequence(owner.Steps()).Running());
  EXPECT_TRUE(owner.marks.empty());
}

// Counts the physics steps it has seen, so a step wait can be placed on the step grid.
class StepWaiter : public Component {
 public:
  int steps_seen = 0;
  std::vector<int> resumed_before;  // steps_seen when each wait ended
  void OnPhysicsStep() override { ++steps_seen; }
  Sequence Waits() {
    co_await PhysicsSteps(5);
    resumed_before.push_back(steps_seen);
    co_await PhysicsSteps(1);
    resumed_before.push_back(steps_seen);
    co_await PhysicsSteps(0);  // still waits for the next step
    resumed_before.push_back(steps_seen);
  }
};

TEST(PhysicsStepWait, ResumesBeforeTheStepAfterTheCountAtAnyFrameRate) {
  for (float frame : {1.0f / 30, 1.0f / 60, 1.0f / 120, 0.07f}) {
    Engine engine;
    auto& waiter = engine.CreateObject("W").AddComponent<StepWaiter>();
    engine.Frame(frame);  // the first frame starts the component
    const int before = waiter.steps_seen;
    waiter.StartSequence(waiter.Waits());
    for (int i = 0; i < 40; ++i) engine.Frame(frame);
    // Resumed ahead of the components' calls of the step it waited for.
    EXPECT_EQ(waiter.resumed_before, (std::vector<int>{before + 5, before + 6, before + 7}))
        << frame;
  }
}

}  // namespace
