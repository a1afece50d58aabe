// Plays the real game headless: a fixture level stands in for the current level, scripted
// touches aim and fire, and the harness runs until the shot has parked or failed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/backends/headless/headless.h"
#include "platform/core/engine.h"

namespace skidlane {
class GameManager;
class PlayerManager;
}  // namespace skidlane

namespace testing_support {

// Every harness game starts from this seed, so a test that draws (prizes, variants, effects)
// plays the same way each run; a test that needs other draws seeds the engine again.
inline constexpr std::uint32_t kTestSeed = 7;

enum class ShotOutcome { kParked, kFailed, kUnfinished };

struct ShotResult {
  ShotOutcome outcome = ShotOutcome::kUnfinished;
  platform::Vector3 rest{0};  // the car's scene position once it has stopped drifting
  int frames = 0;             // frames from the release until the shot ended
};

class GameHarness {
 public:
  // `fixture` names a template under tests/fixtures/Level/; it is played as the current level.
  // An empty name plays whatever content/ holds for the current level.
  explicit GameHarness(const std::string& fixture, platform::Vector2 screen = {1080, 1920},
                       int level = 0);
  ~GameHarness();

  platform::Engine& GetEngine() { return *engine_; }
  platform::HeadlessRunner& Run() { return *runner_; }
  skidlane::GameManager& Game();
  skidlane::PlayerManager* Car();

  // Plays `fixture` also as the level at index `level` (the next level after a win, say).
  void AddLevel(const std::string& fixture, int level);

  // Pixel x for an aim angle in degrees (-45..45).
  float XForAngle(float angle) const;
  // Touches the screen away from every button (the first touch starts the game).
  void Touch(float x, int hold_frames = 12);
  // Aims at `angle`, holds, releases, and runs until the shot ends (or `max_frames`).
  ShotResult Shoot(float angle, int max_frames = 900);
  // Runs until the touch gate opens again; false if it does not within `max_frames`.
  bool WaitForAim(int max_frames = 600);

 private:
  std::filesystem::path overlay_;
  std::unique_ptr<platform::Engine> engine_;
  std::unique_ptr<platform::HeadlessRunner> runner_;
};

}  // namespace testing_support
