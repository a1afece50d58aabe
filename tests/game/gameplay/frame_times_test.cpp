#include "platform/backends/headless/frame_times.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/gameplay/game_manager.h"
#include "game/gameplay/player_manager.h"
#include "game/services/progress/application_model.h"
#include "platform/core/engine.h"
#include "platform/core/touch_script.h"
#include "platform/physics/rigidbody.h"
#include "support/game_harness.h"

namespace {

using testing_support::GameHarness;
using testing_support::ShotOutcome;

// Where the car is at every physics step of its shot, from the first step it drives.
class PathProbe : public platform::Component {
 public:
  skidlane::PlayerManager* car = nullptr;
  std::vector<platform::Vector3> path;
  void OnPhysicsStep() override {
    if (car && car->IsDrifting() && !car->playerBody->IsKinematic())
      path.push_back(car->GetTransform().Position());
  }
};

struct ShotEnd {
  ShotOutcome outcome = ShotOutcome::kUnfinished;
  platform::Vector3 rest{0};  // parked: once the slot is taken; failed: a second later
  std::vector<platform::Vector3> path;
  float angle = 0;           // the aim the car was fired at
  platform::Vector3 hit{0};  // failed: where the failing contact was
};

// The level's first shot, fired by a finger that lands 0.5 s after the game scene starts
// (before the home screen's hint has aimed anything), drags for `hold` seconds and lifts.
ShotEnd PlayFirstShot(int level, const std::string& profile, float angle, float hold = 0.6f) {
  GameHarness game("", {1080, 1920}, level);
  platform::Result<platform::FrameTimes> times = platform::FrameTimes::Parse(profile);
  EXPECT_TRUE(times) << times.error();
  if (times) game.Run().SetFrameTimes(*times);
  const float x = game.XForAngle(angle) / 1080;
  const std::string script =
      "0.5 press " + std::to_string(x) + " 0.45\n" + std::to_string(0.5f + hold) + " release\n";
  game.Run().PlayScript(*platform::TouchScript::Parse(script, "shot"));
  skidlane::PlayerManager* car = game.Car();
  auto& probe = game.GetEngine().CreateObject("PathProbe").AddComponent<PathProbe>();
  probe.car = car;
  ShotEnd end;
  const int parked = skidlane::ApplicationModel::CurrentParkIndex();
  if (!game.Run().Until([&] { return car->IsDrifting(); }, 600)) return end;
  end.angle = car->currentAngle;
  const platform::Ref<skidlane::PlayerManager> watched = car;
  const double started = game.Run().RunSeconds();
  while (watched && watched->IsDrifting() && game.Run().RunSeconds() - started < 12)
    game.Run().Frame();
  end.path = probe.path;
  if (!watched || watched->IsDrifting()) return end;
  if (game.Game().hitEff && game.Game().hitEff->ActiveSelf()) {
    end.outcome = ShotOutcome::kFailed;
    end.hit = game.Game().hitEff->GetTransform().Position();
    game.Run().Seconds(1);
  } else {
    game.Run().Until([&] { return skidlane::ApplicationModel::CurrentParkIndex() > parked; }, 600);
    end.outcome = ShotOutcome::kParked;
  }
  if (watched) end.rest = watched->GetTransform().Position();
  return end;
}

const char* Name(ShotOutcome outcome) {
  return outcome == ShotOutcome::kParked   ? "parked"
         : outcome == ShotOutcome::kFailed ? "failed"
                                           : "unfinished";
}

// The worst distance, step by step from the first driven step, between two shots' paths.
float PathGap(const ShotEnd& a, const ShotEnd& b) {
  float worst = 0;
  const std::size_t n = std::min(a.path.size(), b.path.size());
  for (std::size_t i = 0; i < n; ++i) {
    const platform::Vector3 d = a.path[i] - b.path[i];
    worst = std::max(worst, glm::length(platform::Vector2(d.x, d.z)));
  }
  return worst;
}

constexpr float kPreviewTolerance = 0.35f;  // as far as the car may stray from the preview

// A finger that lifts in the first frame past the 0.1 s hold, with no held frame before it:
// with frames of 90 ms any tap of 0.1 to 0.18 s does that. The shot goes where the finger is;
// before, it took the parameters last computed, and at the start of a level none had been:
// the car turned 90 degrees on the spot and drifted for ever.
TEST(ShotFrameTimes, AReleaseInTheFirstFramePastTheHoldFiresWhereTheFingerIs) {
  for (float angle : {0.0f, 20.0f}) {
    SCOPED_TRACE(angle);
    const ShotEnd end = PlayFirstShot(0, "steady:0.09", angle, 0.15f);
    EXPECT_NE(end.outcome, ShotOutcome::kUnfinished);
    EXPECT_NEAR(end.angle, angle, 1e-3f);
    EXPECT_GT(end.path.size(), 10u);
  }
}

// Frames from 4 ms to 250 ms, steady, jittery or with one long hitch at the press, the release
// or a phase change give the shot of 60 frames a second: its path step by step within the
// preview's tolerance, the same end, and where (the slot's rest, or the failing contact's point).
// Levels whose first part holds nothing that moves: with a moving obstacle the release seen a
// frame later meets it elsewhere, whatever the frames.
TEST(ShotFrameTimes, EveryProfileGivesTheSameShot) {
  struct Case {
    int level;  // index; the first part is played
    float angle;
  };
  const Case cases[] = {
      {0, 0},    {0, -22.5f},  // Level1_1: the slot ahead; a miss at its gate
      {4, -15},  {4, 0},       // Level1_5_2pac: the left car's slot; a miss into the divider
      {25, -20},               // Coin_Level_3: into the slot beside the coins
      {6, 0},    {6, 38},      // Level1_7: over the ramp into the slot; a border
  };
  const char* const profiles[] = {
      "steady:0.004",
      "steady:0.09",
      "steady:0.25",
      "jitter:0.01-0.12",
      "jitter:0.004-0.25:5",
      "hitch:press:0.4",
      "hitch:release:0.4",
      "hitch:release+0.1:0.4",  // the end of the speed-up
      "jitter:0.07-0.092,hitch:release+0.5:0.25",
  };
  const bool table = std::getenv("SKIDLANE_FRAME_TABLE") != nullptr;
  for (const Case& c : cases) {
    const ShotEnd reference = PlayFirstShot(c.level, "steady:0.0166667", c.angle);
    ASSERT_NE(reference.outcome, ShotOutcome::kUnfinished) << c.level;
    if (table)
      std::printf("level %2d aim %5.1f  %-40s %s at (%.2f, %.2f)\n", c.level, c.angle,
                  "steady:1/60 (reference)", Name(reference.outcome),
                  reference.outcome == ShotOutcome::kParked ? reference.rest.x : reference.hit.x,
                  reference.outcome == ShotOutcome::kParked ? reference.rest.z : reference.hit.z);
    for (const char* profile : profiles) {
      SCOPED_TRACE(std::string(profile) + " level " + std::to_string(c.level) + " aim " +
                   std::to_string(c.angle));
      const ShotEnd end = PlayFirstShot(c.level, profile, c.angle);
      const float gap = PathGap(reference, end);
      const bool parked = end.outcome == ShotOutcome::kParked;
      const platform::Vector3 where = parked ? end.rest : end.hit;
      const float off = glm::length(where - (parked ? reference.rest : reference.hit));
      if (table)
        std::printf("level %2d aim %5.1f  %-40s %s at (%.2f, %.2f), path gap %.3f, end %.3f off\n",
                    c.level, c.angle, profile, Name(end.outcome), where.x, where.z, gap, off);
      EXPECT_EQ(end.outcome, reference.outcome);
      EXPECT_LE(end.path.size(), reference.path.size() + 1);
      EXPECT_GE(end.path.size() + 1, reference.path.size());
      EXPECT_LT(gap, kPreviewTolerance);
      EXPECT_LT(off, kPreviewTolerance);
    }
  }
}

}  // namespace
