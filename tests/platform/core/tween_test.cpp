/*
 * Checks the tween engine by running whole frames and reading back the transform of one object.
 * Each test starts tweens through the fixture's TweenEngine, advances time in 0.01 s frames, and
 * compares positions or angles with values worked out by hand. Besides the easing curves, the
 * tests cover how loops, callbacks, early ends, speed-based paths and unscaled time change what a
 * tween does.
 */
#include "platform/core/tween.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/engine.h"

using namespace platform;

namespace {

class TweenTest : public ::testing::Test {
 protected:
  // Must stay ahead of object and tweens: both are references taken from the engine, and members
  // are initialised in the order they are declared.
  Engine engine;
  SceneObject& object = engine.CreateObject("T");
  TweenEngine& tweens = engine.Tweens();
  // 0.01 s frames keep the arithmetic exact enough to compare.
  void Run(float seconds) {
    // Rounding matters because a float quotient can fall just below a whole number, and a plain
    // cast would then drop a frame.
    const int frames = static_cast<int>(std::round(seconds / 0.01f));
    for (int i = 0; i < frames; ++i) engine.Frame(0.01f);
  }
  float X() const { return object.GetTransform().LocalPosition().x; }
};

TEST(Easing, MatchesStandardFormulas) {
  const float pi = glm::pi<float>();
  struct Case {
    Ease ease;
    float t, expected;
  };
  // The back row overshoots: with t - 1 = -0.5 it gives 1 - 0.338 + 0.425, about 1.088. The two
  // bounce rows lie on different arcs, as the first one ends at 1 / 2.75, about 0.364.
  const Case cases[] = {
      {Ease::kLinear, 0.3f, 0.3f},
      {Ease::kOutQuad, 0.5f, 0.75f},
      {Ease::kInOutQuad, 0.25f, 0.125f},
      {Ease::kInOutQuad, 0.75f, 0.875f},
      {Ease::kOutSine, 0.5f, std::sin(0.25f * pi)},
      {Ease::kOutCirc, 0.5f, std::sqrt(0.75f)},
      {Ease::kOutBack, 0.5f, 1 + 2.70158f * -0.125f + 1.70158f * 0.25f},
      {Ease::kOutBounce, 0.2f, 7.5625f * 0.04f},
      {Ease::kOutBounce, 0.5f, 7.5625f * (0.5f - 1.5f / 2.75f) * (0.5f - 1.5f / 2.75f) + 0.75f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5) << static_cast<int>(c.ease);
  // Every curve has to start at 0 and end at 1, or a tween would jump at its start or miss its
  // target.
  for (Ease e : {Ease::kLinear, Ease::kOutQuad, Ease::kOutBack, Ease::kOutBounce, Ease::kOutSine,
                 Ease::kOutCirc, Ease::kInOutQuad}) {
    EXPECT_NEAR(Evaluate(e, 0), 0, 1e-6);
    EXPECT_NEAR(Evaluate(e, 1), 1, 1e-6);
  }
}

TEST_F(TweenTest, DelayThenEasedMoveThenCompletion) {
  int completed = 0, started = 0;
  tweens.MoveLocal(object, {10, 0, 0}, 1)
      .SetDelay(0.5f)
      .OnStart([&] { ++started; })
      .OnComplete([&] { ++completed; });
  Run(0.5f);
  // The delay has just run out and the move has not yet advanced.
  EXPECT_EQ(X(), 0);
  Run(0.5f);
  EXPECT_NEAR(X(), 7.5f, 1e-3);  // out-quad at 0.5
  EXPECT_EQ(started, 1);
  Run(0.5f);
  EXPECT_EQ(X(), 10);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, LoopModes) {
  struct Case {
    LoopType type;
    float after_1_5, after_2;
  };
  // Linear 0 -> 10 over 1 s, two loops.
  const Case cases[] = {
      {LoopType::kRestart, 5, 10},
      {LoopType::kYoyo, 5, 0},
      {LoopType::kIncremental, 15, 20},
  };
  for (const Case& c : cases) {
    // Each mode ends at another x, so the start is reset to keep every row a move from 0.
    object.GetTransform().SetLocalPosition({0, 0, 0});
    tweens.MoveLocalAxis(object, Axis::kX, 10, 1).SetEase(Ease::kLinear).SetLoops(2, c.type);
    Run(1.5f);
    EXPECT_NEAR(X(), c.after_1_5, 1e-3) << static_cast<int>(c.type);
    // This runs to 2.5 s, past the end at 2 s, so the value checked is where the object comes to
    // rest.
    Run(1.0f);
    EXPECT_NEAR(X(), c.after_2, 1e-3) << static_cast<int>(c.type);
    EXPECT_EQ(tweens.CountActive(&object), 0);
  }
}

TEST_F(TweenTest, CompleteJumpsToTheEndAndKillStopsWhereItIs) {
  int completed = 0;
  TweenHandle a = tweens.MoveLocalAxis(object, Axis::kX, 10, 1)
                      .SetLoops(3, LoopType::kIncremental)
                      .OnComplete([&] { ++completed; });
  Run(0.2f);
  a.Complete();
  // Complete covers the loops still to come: three incremental loops of 10 end at 30.
  EXPECT_NEAR(X(), 30, 1e-3);
  EXPECT_EQ(completed, 1);

  tweens.MoveLocalAxis(object, Axis::kX, 0, 1).SetEase(Ease::kLinear).OnComplete([&] {
    ++completed;
  });
  Run(0.5f);
  EXPECT_EQ(tweens.Kill(&object), 1);
  Run(0.5f);
  // The move ran from 30 towards 0 and was killed halfway, at 15. The extra half second shows that
  // nothing drives the object any more.
  EXPECT_NEAR(X(), 15, 1e-3);
  EXPECT_EQ(completed, 1);

  tweens.MoveLocalAxis(object, Axis::kX, 0, 1).OnComplete([&] { ++completed; });
  EXPECT_EQ(tweens.Complete(&object, false), 1);
  EXPECT_EQ(X(), 0);
  EXPECT_EQ(completed, 1);  // asked not to call back
}

TEST_F(TweenTest, EndlessTweensIgnoreCompleteButDieWithTheirTarget) {
  tweens.RotateLocal(object, {0, 360, 0}, 1, RotateMode::kBeyond360)
      .SetEase(Ease::kLinear)
      .SetLoops(-1);
  // An endless tween has no end to jump to, so it is left running and not counted.
  EXPECT_EQ(tweens.Complete(&object), 0);
  Run(0.25f);
  EXPECT_NEAR(object.GetTransform().LocalEuler().y, 90, 1e-2);
  Run(1.0f);
  // After 1.25 s the second turn is a quarter done, the same angle as after 0.25 s. With the
  // shortest way, a turn from 0 to 360 would not move at all.
  EXPECT_NEAR(object.GetTransform().LocalEuler().y, 90, 1e-2);
  engine.Destroy(object);
  Run(0.02f);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, RotationModes) {
  // Shortest: 0 -> 270 goes the short way through 315.
  tweens.RotateLocal(object, {0, 270, 0}, 1).SetEase(Ease::kLinear);
  Run(0.5f);
  EXPECT_NEAR(object.GetTransform().LocalEuler().y, 315, 1e-2);
  Run(0.5f);
  // Add: +720 around y, incremental loops keep adding.
  object.GetTransform().SetLocalEuler({0, 10, 0});
  tweens.RotateLocal(object, {0, -30, 0}, 0.5f, RotateMode::kAdd)
      .SetEase(Ease::kLinear)
      .SetLoops(2, LoopType::kIncremental);
  Run(1.0f);
  // The angle starts at 10 and each loop adds -30: 10 - 60 = -50, which reads back as 310.
  EXPECT_NEAR(object.GetTransform().LocalEuler().y, 310, 1e-2);
}

TEST_F(TweenTest, SpeedBasedPathReportsEachWaypoint) {
  std::vector<int> reached;
  // With SetSpeedBased the 5 is units per second and not a duration. The path is 3 + 4 + 3 = 10
  // units long.
  TweenHandle path = tweens.LocalPath(object, {{3, 0, 0}, {3, 0, 4}, {0, 0, 4}}, 5)
                         .SetSpeedBased()
                         .SetEase(Ease::kLinear)
                         .OnWaypoint([&](int i) { reached.push_back(i); });
  Run(0.01f);
  EXPECT_NEAR(path.Duration(), 2.0f, 1e-5);  // 10 units at 5 per second
  Run(0.6f);
  EXPECT_EQ(reached, (std::vector<int>{0}));
  // At 0.61 s the object has gone 3.05 units: 3 to the first waypoint and 0.05 along z. Waypoint 0
  // is the first point given, not the start.
  EXPECT_NEAR(object.GetTransform().LocalPosition().z, 0.05f, 1e-3);  // 0.61 s at 5 per second
  Run(1.39f);
  EXPECT_EQ(reached, (std::vector<int>{0, 1, 2}));
  EXPECT_NEAR(X(), 0, 1e-3);
}

TEST_F(TweenTest, PathRestartsFromItsStartEachLoop) {
  std::vector<int> reached;
  tweens.LocalPath(object, {{2, 0, 0}}, 1)
      .SetEase(Ease::kLinear)
      .SetLoops(-1)
      .OnWaypoint([&](int i) { reached.push_back(i); });
  Run(1.5f);
  // Halfway through the second loop x is 1 again. A loop that went on from the last point would
  // stand still at 2.
  EXPECT_NEAR(X(), 1, 1e-3);
  EXPECT_EQ(reached.size(), 1u);
  Run(0.5f);
  EXPECT_EQ(reached.size(), 2u);
}

TEST_F(TweenTest, ShakeFadesBackToTheStartRotation) {
  engine.GetRandom().Seed(3);
  object.GetTransform().SetLocalEuler({0, 40, 0});
  const Quaternion start = object.GetTransform().LocalRotation();
  tweens.ShakeRotation(object, 0.8f, Vector3(20), 18, 90, true);
  Run(0.3f);
  // The absolute dot product is 1 for equal rotations, so a value below 0.99999 means the object
  // has been turned away.
  EXPECT_LT(std::abs(glm::dot(object.GetTransform().LocalRotation(), start)), 0.99999f);
  Run(0.6f);
  EXPECT_NEAR(std::abs(glm::dot(object.GetTransform().LocalRotation(), start)), 1.0f, 1e-6);
}

TEST_F(TweenTest, JumpLandsOnItsTarget) {
  tweens.LocalJump(object, {0, 0, 0}, 0.5f, 1, 0.2f);
  Run(0.1f);
  // The target is the start itself, so halfway through the time the height is the full 0.5.
  EXPECT_NEAR(object.GetTransform().LocalPosition().y, 0.5f, 1e-3);
  Run(0.1f);
  EXPECT_NEAR(object.GetTransform().LocalPosition().y, 0, 1e-5);
}

TEST_F(TweenTest, RelativeValueAndUnscaledTime) {
  object.GetTransform().SetLocalPosition({1, 0, 0});
  tweens.MoveLocal(object, {2, 0, 0}, 1).SetRelative().SetUnscaled();
  engine.GetTime().SetTimeScale(0);
  Run(1.0f);
  // The value is an offset, so 1 + 2 = 3, and the tween gets there with the time scale at 0.
  EXPECT_NEAR(X(), 3, 1e-4);
}

TEST_F(TweenTest, CallbacksMayKillAndAddTweens) {
  // The callback kills by the same target its own call was made with, then adds a tween, all while
  // the engine is calling it. The new move needs 0.1 s after the 0.1 s delay, so it is done by 0.3
  // s.
  tweens.DelayedCall(&object, 0.1f, [&] {
    tweens.Kill(&object);
    tweens.MoveLocalAxis(object, Axis::kX, 5, 0.1f).SetEase(Ease::kLinear);
  });
  tweens.MoveLocalAxis(object, Axis::kY, 5, 1);
  Run(0.3f);
  EXPECT_NEAR(X(), 5, 1e-4);
}

}  // namespace
