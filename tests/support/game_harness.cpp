#include "support/game_harness.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

#include "game/app/game_app.h"
#include "game/gameplay/game_manager.h"
#include "game/gameplay/player_manager.h"
#include "game/services/progress/application_model.h"
#include "platform/core/resources.h"

namespace testing_support {

namespace fs = std::filesystem;

namespace {
const fs::path kFixtures = fs::path(SKIDLANE_TESTS_DIR) / "fixtures";
std::atomic<int> g_overlay_counter{0};
}  // namespace

GameHarness::GameHarness(const std::string& fixture, platform::Vector2 screen, int level) {
  overlay_ = fs::temp_directory_path() / ("skidlane-harness-" + std::to_string(::getpid()) + "-" +
                                          std::to_string(g_overlay_counter++));
  fs::create_directories(overlay_ / "Level");
  engine_ = std::make_unique<platform::Engine>(platform::EngineDesc{.seed = kTestSeed});
  skidlane::ApplicationModel::CurrentLevel().Set(level);
  // The fixture stands in for the level the progress model asks for.
  const std::string current = skidlane::ApplicationModel::GetCurrentLevelName();
  if (!fixture.empty())
    fs::copy_file(kFixtures / "Level" / (fixture + ".json"),
                  overlay_ / "Level" / (current + ".json"), fs::copy_options::overwrite_existing);
  engine_->GetResources().AddOverlay(overlay_);
  runner_ = std::make_unique<platform::HeadlessRunner>(*engine_);
  runner_->SetScreenSize(screen);
  skidlane::BuildPersistentObjects(*engine_);
  platform::Status built = skidlane::BuildGameScene(*engine_);
  EXPECT_TRUE(built) << built.error();
  runner_->Frames(2);
}

GameHarness::~GameHarness() {
  runner_.reset();
  engine_.reset();
  std::error_code ignored;
  fs::remove_all(overlay_, ignored);
}

void GameHarness::AddLevel(const std::string& fixture, int level) {
  const int current = skidlane::ApplicationModel::CurrentLevel();
  skidlane::ApplicationModel::CurrentLevel().Set(level);
  const std::string name = skidlane::ApplicationModel::GetCurrentLevelName();
  skidlane::ApplicationModel::CurrentLevel().Set(current);
  fs::copy_file(kFixtures / "Level" / (fixture + ".json"), overlay_ / "Level" / (name + ".json"),
                fs::copy_options::overwrite_existing);
}

skidlane::GameManager& GameHarness::Game() {
  return *skidlane::GameManager::Instance();
}

skidlane::PlayerManager* GameHarness::Car() {
  return Game().currentPlayer;
}

float GameHarness::XForAngle(float angle) const {
  // angle = x * 150 / W - 75
  return (angle + 75) * runner_->ScreenSize().x / 150;
}

void GameHarness::Touch(float x, int hold_frames) {
  runner_->Press({x, runner_->ScreenSize().y * 0.45f});
  runner_->Frames(hold_frames);
  runner_->Release();
  runner_->Frame();
}

ShotResult GameHarness::Shoot(float angle, int max_frames) {
  ShotResult result;
  const float x = XForAngle(angle);
  runner_->Press({x, runner_->ScreenSize().y * 0.45f});
  runner_->Frames(12);  // past the 0.1 s hold
  runner_->MoveTo({x, runner_->ScreenSize().y * 0.45f});
  runner_->Frame();
  runner_->Release();
  runner_->Frame();
  skidlane::PlayerManager* car = Car();
  if (!car || !car->IsDrifting()) return result;
  platform::Ref<skidlane::PlayerManager> watched = car;
  for (int i = 0; i < max_frames; ++i) {
    runner_->Frame();
    ++result.frames;
    if (!watched || !watched->IsDrifting()) break;
  }
  if (!watched || watched->IsDrifting()) return result;
  platform::SceneObject* hit = Game().hitEff;
  if (hit && hit->ActiveSelf()) {
    result.outcome = ShotOutcome::kFailed;
    result.rest = watched->GetTransform().Position();
    return result;
  }
  // Parking: the slot is taken 0.08 s after the car stops drifting.
  const int parked_before = skidlane::ApplicationModel::CurrentParkIndex();
  runner_->Until([&] { return skidlane::ApplicationModel::CurrentParkIndex() > parked_before; },
                 30);
  result.outcome = ShotOutcome::kParked;
  if (watched) result.rest = watched->GetTransform().Position();
  return result;
}

bool GameHarness::WaitForAim(int max_frames) {
  return runner_->Until([this] { return !Game().IsBlockTouch; }, max_frames);
}

}  // namespace testing_support
