// The level solver on fixture levels: a known window, an impossible level, a broken one, a
// two-car part and a part with moving obstacles; and on a shipped level, played without its
// looks as with them.
#include "game/devtools/level_solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using skidlane::LevelSolution;
using skidlane::ShotEnd;
using skidlane::SolveLevel;

namespace {

LevelSolution Solve(const std::string& fixture) {
  skidlane::LevelSolveRequest request;
  request.level_name = fixture;
  request.level_file =
      std::filesystem::path(SKIDLANE_TESTS_DIR) / "fixtures" / "Level" / (fixture + ".json");
  return SolveLevel(request);
}

TEST(LevelSolver, FindsTheStraightWindowOfASlotAhead) {
  const LevelSolution solved = Solve("Fixture_One");
  ASSERT_FALSE(solved.broken) << solved.error;
  ASSERT_EQ(solved.stages.size(), 1u);
  const auto& stage = solved.stages[0];
  EXPECT_FALSE(stage.timed);
  ASSERT_EQ(stage.outcomes.size(), 121u);
  ASSERT_FALSE(stage.windows.empty());
  // The slot 20 ahead parks every aim from about -12 to +12 degrees: aims 44 to 76.
  const auto& window = stage.windows.front();
  EXPECT_EQ(window.slot, 0);
  EXPECT_LE(window.first, 46);
  EXPECT_GE(window.last, 74);
  EXPECT_LT(window.Width(), 41);
  EXPECT_EQ(stage.At(0, 60).end, ShotEnd::kParked);
  EXPECT_EQ(stage.At(0, 0).end, ShotEnd::kFailed);
  EXPECT_EQ(stage.At(0, 0).hit_kind, "Border");
  ASSERT_TRUE(stage.chosen);
  EXPECT_NEAR(stage.chosen->angle, 0, 1.5f);
  // The parked shot's path runs from the start line into the slot.
  const auto& path = stage.At(0, 60).path;
  ASSERT_GT(path.size(), 10u);
  EXPECT_NEAR(path.front().y, 0, 0.5f);
  EXPECT_NEAR(path.back().y, 20, 3.5f);
  EXPECT_TRUE(solved.completed) << solved.note;
  EXPECT_TRUE(solved.Winnable());
  EXPECT_EQ(solved.shots, 122);  // the sweep and the play-through
}

TEST(LevelSolver, AFencedInSlotIsUnwinnable) {
  const LevelSolution solved = Solve("Fixture_Fenced");
  ASSERT_FALSE(solved.broken) << solved.error;
  ASSERT_EQ(solved.stages.size(), 1u);
  EXPECT_EQ(solved.stages[0].Parked(), 0);
  EXPECT_FALSE(solved.stages[0].winnable);
  EXPECT_FALSE(solved.completed);
  EXPECT_FALSE(solved.Winnable());
  const auto& outcomes = solved.stages[0].outcomes;
  EXPECT_TRUE(std::any_of(outcomes.begin(), outcomes.end(),
                          [](const auto& o) { return o.hit_kind == "Obstacle"; }));
}

TEST(LevelSolver, ABrokenLevelIsReportedBrokenNotUnwinnable) {
  const LevelSolution solved = Solve("Broken_LaneCarWithoutMarker");
  EXPECT_TRUE(solved.broken);
  EXPECT_NE(solved.error.find("Part0/LaneCar/Car"), std::string::npos) << solved.error;
  EXPECT_TRUE(solved.stages.empty());
  EXPECT_EQ(solved.shots, 0);
}

TEST(LevelSolver, PlaysATwoCarPartWithTheFirstCarParked) {
  const LevelSolution solved = Solve("Fixture_121");
  ASSERT_FALSE(solved.broken) << solved.error;
  ASSERT_EQ(solved.stages.size(), 4u);
  EXPECT_EQ(solved.stages[1].part, 1);
  EXPECT_EQ(solved.stages[1].car, 0);
  EXPECT_EQ(solved.stages[2].part, 1);
  EXPECT_EQ(solved.stages[2].car, 1);
  // The second car parks only in the slot the first left free, and can hit the parked car.
  const int taken = solved.stages[1].chosen_slot;
  for (const auto& o : solved.stages[2].outcomes)
    if (o.end == ShotEnd::kParked) {
      EXPECT_NE(o.slot, taken);
    }
  const auto& second = solved.stages[2].outcomes;
  EXPECT_TRUE(
      std::any_of(second.begin(), second.end(), [](const auto& o) { return o.hit_kind == "Car"; }));
  EXPECT_TRUE(solved.completed) << solved.note;
  EXPECT_TRUE(solved.Winnable());
}

TEST(LevelSolver, TriesSeveralFiringMomentsWhereObstaclesMove) {
  skidlane::LevelSolveRequest request;
  request.level_name = "Fixture_Obstacles";
  request.level_file =
      std::filesystem::path(SKIDLANE_TESTS_DIR) / "fixtures/Level/Fixture_Obstacles.json";
  request.options.positions = 31;
  request.options.timed_waits = {0, 0.7f};
  const LevelSolution solved = SolveLevel(request);
  ASSERT_FALSE(solved.broken) << solved.error;
  ASSERT_EQ(solved.stages.size(), 1u);
  const auto& stage = solved.stages[0];
  EXPECT_TRUE(stage.timed);
  ASSERT_EQ(stage.outcomes.size(), 62u);
  EXPECT_NEAR(stage.At(1, 0).fire_clock - stage.At(0, 0).fire_clock, 0.7f, 0.02f);
  EXPECT_TRUE(solved.Winnable()) << solved.note;
}

// The planned shot of a moving part is found as a first try meets the part; that sweep fires
// every third aim and the edges and middles it needs, not all of them, and the plan still parks
// when the level is played through.
TEST(LevelSolver, FindsAMovingPartsPlannedShotWithoutFiringEveryAim) {
  skidlane::LevelSolveRequest request;
  request.level_name = "Fixture_Obstacles";
  request.level_file =
      std::filesystem::path(SKIDLANE_TESTS_DIR) / "fixtures/Level/Fixture_Obstacles.json";
  request.options.positions = 31;
  request.options.timed_waits = {0, 0.7f};
  const LevelSolution solved = SolveLevel(request);
  ASSERT_FALSE(solved.broken) << solved.error;
  ASSERT_TRUE(solved.Winnable()) << solved.note;
  ASSERT_EQ(solved.stages.size(), 1u);
  const auto& stage = solved.stages[0];
  ASSERT_TRUE(stage.planned);
  EXPECT_GE(stage.planned->clock, 3.0f) << "as a straight play meets the part";
  // The retry's two moments, the play-through, and under a full moment of first tries.
  EXPECT_LT(solved.shots, 62 + 1 + 31) << solved.shots;
}

// The solver plays a lean copy: no meshes or particles, and no dressing under the merged
// scenery. A late level holds every kind of part, scripted dressing among the scenery too;
// each shot must end as in the level as written: in the same slot at the same heading, or on
// the same object.
TEST(LevelSolver, TheLeanCopyPlaysLikeTheLevelAsWritten) {
  const auto solve = [](bool keep_looks) {
    skidlane::LevelSolveRequest request;
    request.level_name = "Level8_5_2pac";
    // Fine enough that every part has a winning aim (grazes fail, so windows are narrow).
    request.options.positions = 21;
    request.options.margin = 1;
    request.options.timed_waits = {0.5f};
    request.options.keep_looks = keep_looks;
    return SolveLevel(request);
  };
  const LevelSolution lean = solve(false);
  const LevelSolution whole = solve(true);
  ASSERT_FALSE(lean.broken) << lean.error;
  ASSERT_FALSE(whole.broken) << whole.error;
  ASSERT_EQ(lean.stages.size(), whole.stages.size());
  ASSERT_GT(lean.stages.size(), 3u);
  for (std::size_t s = 0; s < lean.stages.size(); ++s) {
    const auto& a = lean.stages[s].outcomes;
    const auto& b = whole.stages[s].outcomes;
    ASSERT_EQ(a.size(), b.size()) << "stage " << s;
    for (std::size_t i = 0; i < a.size(); ++i) {
      SCOPED_TRACE("stage " + std::to_string(s) + ", aim " + std::to_string(i));
      EXPECT_EQ(a[i].end, b[i].end);
      EXPECT_EQ(a[i].slot, b[i].slot);
      EXPECT_EQ(a[i].hit_object, b[i].hit_object);
      if (a[i].end == ShotEnd::kParked) {
        EXPECT_EQ(a[i].rest_heading, b[i].rest_heading);
      }
    }
  }
  EXPECT_EQ(lean.completed, whole.completed);
}

}  // namespace
