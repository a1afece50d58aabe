#include "game/services/audio_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/services/progress/application_model.h"
#include "platform/backends/headless/headless.h"
#include "platform/core/engine.h"
#include "platform/services/services.h"

namespace {

using platform::AudioRequest;
using platform::Engine;
using platform::HeadlessRunner;
using platform::Services;
using skidlane::ApplicationModel;
using skidlane::AudioManager;
using Times = std::vector<double>;

class AudioManagerTest : public ::testing::Test {
 protected:
  AudioManagerTest() : run(engine, 0.005f) {
    manager = &engine.CreateObject("AudioManager").AddComponent<AudioManager>();
  }

  void SetSwitches(bool music, bool vibrate) {
    ApplicationModel::IsMusicOn().Set(music ? 1 : 0);
    ApplicationModel::IsVibrated().Set(vibrate ? 1 : 0);
  }
  std::vector<std::string> Heard() {
    std::vector<std::string> heard;
    for (const AudioRequest& request : Services::Of(engine).AudioRecorder()->requests())
      heard.push_back((request.kind == AudioRequest::Kind::kPlay ? "play " : "stop ") +
                      request.name);
    return heard;
  }
  std::size_t Pulses() { return Services::Of(engine).HapticsRecorder()->pulse_times().size(); }
  Times Ticks() { return Services::Of(engine).AudioRecorder()->PlayTimes("coin_get"); }
  double Now() const { return engine.GetTime().Realtime(); }

  Engine engine;
  HeadlessRunner run;
  AudioManager* manager = nullptr;
};

struct Operation {
  const char* name;
  std::function<void(AudioManager&)> call;
  std::vector<std::string> heard_with_sound_on;
  bool vibrates_with_vibration_on;
};

TEST_F(AudioManagerTest, SwitchesDecideWhatIsHeardAndFelt) {
  const std::vector<Operation> operations = {
      {"AudioButtonClick", &AudioManager::AudioButtonClick, {"play common_click"}, false},
      {"AudioDrift", &AudioManager::AudioDrift, {"play Drift"}, false},
      {"AudioDriftOff", &AudioManager::AudioDriftOff, {"stop Drift"}, false},
      {"AudioParking", &AudioManager::AudioParking, {"play car_goal"}, true},
      {"AudioPickUp", &AudioManager::AudioPickUp, {"play coin_get"}, false},
      {"AudioLevelComplete", &AudioManager::AudioLevelComplete, {"play level_complete"}, false},
      {"AudioLevelFail", &AudioManager::AudioLevelFail, {"play level_fail"}, false},
      {"AudioCarContact", &AudioManager::AudioCarContact, {"play car_contact"}, true},
      {"Vibrating", &AudioManager::Vibrating, {}, true},
  };
  for (const bool music : {true, false}) {
    for (const bool vibrate : {true, false}) {
      SetSwitches(music, vibrate);
      for (const Operation& operation : operations) {
        SCOPED_TRACE(std::string(operation.name) + (music ? " sound on" : " sound off") +
                     (vibrate ? " vibration on" : " vibration off"));
        Services::Of(engine).AudioRecorder()->Clear();
        Services::Of(engine).HapticsRecorder()->Clear();
        operation.call(*manager);
        EXPECT_EQ(Heard(), music ? operation.heard_with_sound_on : std::vector<std::string>{});
        EXPECT_EQ(Pulses(), operation.vibrates_with_vibration_on && vibrate ? 1u : 0u);
      }
    }
  }
}

TEST_F(AudioManagerTest, DriftOffWithSoundOffLeavesTheDriftPlaying) {
  manager->AudioDrift();
  ApplicationModel::ChangeMusic();
  manager->AudioDriftOff();
  EXPECT_EQ(Heard(), std::vector<std::string>{"play Drift"});
}

// >> coin fly

TEST_F(AudioManagerTest, CoinFlyTicksOncePerTenCoinsAfterTheDelay) {
  const double start = Now();
  manager->AudioCoinFly(25, 0.6f, 0.6f);
  run.Seconds(0.85f);
  EXPECT_TRUE(manager->flyCoro.Running());  // the wait after the last tick is part of it
  run.Seconds(0.1f);
  EXPECT_FALSE(manager->flyCoro.Running());
  const Times ticks = Ticks();
  ASSERT_EQ(ticks.size(), 2u);
  EXPECT_NEAR(ticks[0] - start, 0.6, 1e-4);
  EXPECT_NEAR(ticks[1] - ticks[0], 0.15, 1e-4);
}

TEST_F(AudioManagerTest, HundredFiftyCoinsFillThreeTenthsOfASecond) {
  const double start = Now();
  manager->AudioCoinFly(150, 0.6f, 0.6f);
  run.Seconds(1.0f);
  const Times ticks = Ticks();
  ASSERT_EQ(ticks.size(), 15u);
  for (std::size_t i = 0; i < ticks.size(); ++i)
    EXPECT_NEAR(ticks[i] - start, 0.6 + 0.02 * static_cast<double>(i), 1e-4) << "tick " << i;
}

TEST_F(AudioManagerTest, FewerThanTenCoinsWaitAndEndWithoutATick) {
  manager->AudioCoinFly(9, 0.6f, 0.6f);
  run.Seconds(0.55f);
  EXPECT_TRUE(manager->flyCoro.Running());
  run.Seconds(0.1f);
  EXPECT_FALSE(manager->flyCoro.Running());
  EXPECT_TRUE(Heard().empty());
}

TEST_F(AudioManagerTest, ANewCoinFlyReplacesTheRunningOne) {
  manager->AudioCoinFly(150, 0.6f, 0.6f);
  run.Seconds(0.1f);
  const double second = Now();
  manager->AudioCoinFly(25, 0.6f, 0.6f);
  run.Seconds(1.5f);
  const Times ticks = Ticks();
  ASSERT_EQ(ticks.size(), 2u);
  EXPECT_NEAR(ticks[0] - second, 0.6, 1e-4);
  EXPECT_NEAR(ticks[1] - second, 0.75, 1e-4);
}

TEST_F(AudioManagerTest, SoundSwitchIsAskedOnceAtTheStart) {
  manager->AudioCoinFly(50, 0.6f, 0.6f);
  run.Seconds(0.65f);
  ApplicationModel::ChangeMusic();
  manager->AudioCoinFly(30, 0.6f, 0.6f);  // sound off: does nothing, not even stop the first
  run.Seconds(1.0f);
  EXPECT_EQ(Ticks().size(), 5u);
  manager->AudioCoinFly(30, 0.6f, 0.6f);
  run.Seconds(1.0f);
  EXPECT_EQ(Ticks().size(), 5u);
  EXPECT_FALSE(manager->flyCoro.Running());
}

TEST(AudioManagerInstance, FirstManagerHoldsTheSlotAndSurvivesSceneChanges) {
  Engine engine;
  auto& first = engine.CreateObject("Audio").AddComponent<AudioManager>();
  engine.CreateObject("Audio2").AddComponent<AudioManager>();
  EXPECT_EQ(AudioManager::Instance(), &first);
  engine.UnloadScene();
  engine.Frame(0.02f);
  EXPECT_EQ(AudioManager::Instance(), &first);
}

}  // namespace
