// One fixed shot on one fixed level with a fixed seed (the harness seeds every game), pinned
// to the bit: a change to the shot
// model, the car's drive or the physics shows up here as a changed resting pose.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "game/gameplay/player_manager.h"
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

TEST(GoldenShot, ADriftShotComesToRestAtThePinnedPose) {
  GameHarness game("Fixture_Open");
  game.Touch(game.XForAngle(0), 2);
  skidlane::PlayerManager* car = game.Car();
  ASSERT_NE(car, nullptr);
  const auto shot = game.Shoot(20);
  ASSERT_NE(shot.outcome, ShotOutcome::kUnfinished);
  game.Run().Seconds(3);  // settled: parked and handed to its slot, or stopped by the crash

  const platform::Transform& pose = car->GetTransform();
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
  EXPECT_EQ(hash, kGoldenPose)
      << "the golden shot came to rest elsewhere: " << shown
      << "\nIf the shot model, the car or the physics changed on purpose, set kGoldenPose in "
         "tests/game/gameplay/player_manager_golden_test.cpp to the hash above.";
}

}  // namespace
