#include "platform/render/trail_renderer.h"

#include <gtest/gtest.h>

#include "platform/backends/headless/headless.h"
#include "platform/render/render_world.h"

using namespace platform;

namespace {

class TrailTest : public ::testing::Test {
 protected:
  Engine engine;
  HeadlessRunner run{engine, 0.02f};
  SceneObject& wheel = engine.CreateObject("Wheel");
  TrailRenderer& trail = wheel.AddComponent<TrailRenderer>();

  // Moves the wheel 0.5 along +z per frame.
  void Drive(int frames) {
    for (int i = 0; i < frames; ++i) {
      Vector3 p = wheel.GetTransform().Position();
      wheel.GetTransform().SetPosition(p + Vector3(0, 0, 0.5f));
      run.Frame();
    }
  }
  int Segments() const {
    int count = 0;
    for (const TrailPoint& p : trail.Points()) count += p.starts_segment ? 1 : 0;
    return count;
  }
};

TEST_F(TrailTest, PointsFollowTheObjectWhileEmittingAndFadeWithTime) {
  trail.time = 1;
  Drive(10);
  ASSERT_EQ(trail.Points().size(), 10u);
  EXPECT_EQ(trail.Points().back().position, wheel.GetTransform().Position());
  EXPECT_EQ(Segments(), 1);
  EXPECT_LT(trail.AgeOf(trail.Points().back()), trail.AgeOf(trail.Points().front()));
  EXPECT_EQ(trail.WidthAt(0), trail.width);
  EXPECT_EQ(trail.ColorAt(1), trail.end_color);

  // Standing still adds nothing; after `time` the drawn trail is gone but for the spot it is on.
  run.Frames(60);
  ASSERT_EQ(trail.Points().size(), 1u);
  EXPECT_EQ(trail.Points().front().position, wheel.GetTransform().Position());
}

// A car waits at the start and turns on the spot to aim before it shoots off: its track starts
// where it leaves, as new as the moment it leaves, with no hook from the turn.
TEST_F(TrailTest, AWaitAndACreepBeforeTheStartLeaveNoStaleOrHookedStart) {
  struct Case {
    float min_speed;
    std::size_t points_after_creep;  // 20 frames at 1 unit a second
  };
  for (const Case& c : {Case{3, 1}, Case{0, 4}}) {
    SCOPED_TRACE(c.min_speed);
    trail.Clear();
    trail.time = 2;
    trail.min_speed = c.min_speed;
    wheel.GetTransform().SetPosition({0, 0, 0});
    run.Frames(30);  // waiting
    for (int i = 0; i < 20; ++i) {
      wheel.GetTransform().SetPosition(wheel.GetTransform().Position() + Vector3(0.02f, 0, 0));
      run.Frame();
    }
    EXPECT_EQ(trail.Points().size(), c.points_after_creep);
    // The first point is as new as the wait, however long it was.
    EXPECT_LT(trail.AgeOf(trail.Points().front()), 20 * 0.02f / trail.time + 1e-5f);
    Drive(4);
    ASSERT_GE(trail.Points().size(), 5u);
    if (c.min_speed > 0) {
      // One point where the creep ended, then the drive: nothing off to the side.
      for (const TrailPoint& p : trail.Points()) EXPECT_NEAR(p.position.x, 0.4f, 1e-5);
      EXPECT_LE(trail.AgeOf(trail.Points().front()), 5 * 0.02f / trail.time + 1e-5f);
    }
  }
}

TEST_F(TrailTest, NotEmittingKeepsTheDrawnPartAndResumingStartsANewSegment) {
  trail.time = 5;
  Drive(5);
  trail.emitting = false;
  Drive(5);
  EXPECT_EQ(trail.Points().size(), 5u);  // nothing added in flight
  EXPECT_NEAR(trail.Points().back().position.z, 2.5f, 1e-5);
  trail.emitting = true;
  Drive(3);
  EXPECT_EQ(trail.Points().size(), 8u);
  EXPECT_EQ(Segments(), 2);  // no ribbon across the jump
  EXPECT_TRUE(trail.Points()[5].starts_segment);
}

TEST_F(TrailTest, ClearEmptiesAndTheNextFrameStartsAfresh) {
  trail.time = 5;
  Drive(6);
  trail.Clear();
  EXPECT_TRUE(trail.Points().empty());
  Drive(2);
  EXPECT_EQ(trail.Points().size(), 2u);
  EXPECT_TRUE(trail.Points().front().starts_segment);
  EXPECT_NEAR(trail.Points().front().position.z, 3.5f, 1e-5);
}

TEST_F(TrailTest, InactiveTrailLeavesTheDrawListAndSplitsOnReturn) {
  trail.time = 5;
  Drive(3);
  EXPECT_EQ(engine.System<RenderWorld>().Trails().size(), 1u);
  wheel.SetActive(false);
  EXPECT_TRUE(engine.System<RenderWorld>().Trails().empty());
  wheel.GetTransform().SetPosition({10, 0, 0});
  wheel.SetActive(true);
  Drive(1);
  EXPECT_EQ(Segments(), 2);
}

}  // namespace
