// One fixed shot on one fixed level with a fixed seed (the harness seeds every game), pinned
// to the bit: a change to the shot
// model, the car's drive or the physics shows up here as a changed resting pose.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "game/gameplay/player_manager.h"
#include "game/services/progress/application_model.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "support/game_harness.h"

using testing_support::GameHarness;
using testing_support::ShotOutcome;

namespace {

// FNV-1a over the bytes of the floats, so the smallest change of any bit shows.
std::uint64_t HashFloats(const float* values, std::size_t count) {
  std::uint64_t hash = 14695981039346656037ull;
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &values[i], sizeof bits);
    for (int b = 0; b < 4; ++b) {
      hash ^= (bits >> (8 * b)) & 0xffu;
      hash *= 1099511628211ull;
    }
  }
  return hash;
}

// Update on purpose only, when the shot model, the car or the physics changed by design: the
// failure message prints the new value.
constexpr std::uint64_t kGoldenPose = 0x07280c463d2f442e;  // the crash far left, car facing -x

struct GoldenRest {
  std::uint64_t hash = 0;
  ShotOutcome outcome = ShotOutcome::kUnfinished;
  std::string model;  // the car model the shot was played with
  std::string shown;  // the pose in words
};

// The golden shot, with `car` equipped first (-1: the starting car as it is).
GoldenRest PlayGoldenShot(int car) {
  GoldenRest rest;
  GameHarness game("Fixture_Open");
  if (car >= 0) skidlane::ApplicationModel::ChangeSkin(car);
  game.Touch(game.XForAngle(0), 2);
  skidlane::PlayerManager* player = game.Car();
  if (!player) return rest;
  if (player->skinParent && player->skinParent->ChildCount() > 0)
    rest.model = player->skinParent->Child(0)->Name();
  const auto shot = game.Shoot(20);
  rest.outcome = shot.outcome;
  game.Run().Seconds(3);  // settled: parked and handed to its slot, or stopped by the crash

  const platform::Transform& pose = player->GetTransform();
  const platform::Vector3 position = pose.Position();
  const platform::Quaternion rotation = pose.Rotation();
  const float values[] = {position.x, position.y, position.z, rotation.w,
                          rotation.x, rotation.y, rotation.z};
  const std::uint64_t hash = HashFloats(values, std::size(values));
  char shown[512];
  std::snprintf(
      shown, sizeof shown,
      "%s at (%.9g, %.9g, %.9g), rotation (w %.9g, x %.9g, y %.9g, z %.9g); hash 0x%016llx",
      shot.outcome == ShotOutcome::kParked ? "parked" : "failed", position.x, position.y,
      position.z, rotation.w, rotation.x, rotation.y, rotation.z,
      static_cast<unsigned long long>(hash));
  rest.hash = hash;
  rest.shown = shown;
  return rest;
}

TEST(GoldenShot, ADriftShotComesToRestAtThePinnedPose) {
  const GoldenRest rest = PlayGoldenShot(-1);
  ASSERT_NE(rest.outcome, ShotOutcome::kUnfinished);
  EXPECT_EQ(rest.hash, kGoldenPose)
      << "the golden shot came to rest elsewhere: " << rest.shown
      << "\nIf the shot model, the car or the physics changed on purpose, set kGoldenPose in "
         "tests/game/gameplay/player_manager_golden_test.cpp to the hash above.";
}

// A car model is looks only: whichever bought car is equipped, the shot flies and rests the same.
TEST(GoldenShot, EveryBoughtCarShootsTheSameShot) {
  std::vector<std::pair<int, std::string>> cars;
  {
    platform::Engine engine;  // the catalogues belong to a game context
    for (int id : skidlane::ApplicationModel::SkinCostIdLst())
      cars.emplace_back(id, skidlane::ApplicationModel::SkinNameDic().at(id));
  }
  ASSERT_EQ(cars.size(), 9u);
  for (const auto& [car, model] : cars) {
    SCOPED_TRACE(model);
    const GoldenRest rest = PlayGoldenShot(car);
    EXPECT_EQ(rest.model, model);
    EXPECT_NE(rest.outcome, ShotOutcome::kUnfinished);
    EXPECT_EQ(rest.hash, kGoldenPose) << rest.shown;
  }
}

}  // namespace
