#include "game/services/audio_manager.h"

#include "game/services/progress/application_model.h"
#include "platform/core/engine.h"
#include "platform/core/instance.h"
#include "platform/core/template.h"
#include "platform/services/services.h"

namespace skidlane {

SKIDLANE_COMPONENT(AudioManager);

AudioManager* AudioManager::Instance() {
  return platform::SingleInstance<AudioManager>::Get();
}

void AudioManager::OnCreate() {
  platform::SingleInstance<AudioManager>::Claim(this);
  GetEngine().KeepAcrossScenes(Object());
}

void AudioManager::Play(const char* name) {
  platform::Services::Of(GetEngine()).GetAudio().Play(name);
}

void AudioManager::AudioButtonClick() {
  if (ApplicationModel::MusicOn()) Play("common_click");
}

void AudioManager::AudioDrift() {
  if (ApplicationModel::MusicOn()) Play("Drift");
}

void AudioManager::AudioDriftOff() {
  if (ApplicationModel::MusicOn()) platform::Services::Of(GetEngine()).GetAudio().StopAll("Drift");
}

void AudioManager::AudioParking() {
  if (ApplicationModel::MusicOn()) Play("car_goal");
  Vibrating();
}

void AudioManager::AudioPickUp() {
  if (ApplicationModel::MusicOn()) Play("coin_get");
}

// A short fanfare as the level-end screens come in, after the parking chime has rung out.
void AudioManager::AudioLevelComplete() {
  if (ApplicationModel::MusicOn()) Play("level_complete");
}

void AudioManager::AudioLevelFail() {
  if (ApplicationModel::MusicOn()) Play("level_fail");
}

void AudioManager::AudioCarContact() {
  if (ApplicationModel::MusicOn()) Play("car_contact");
  Vibrating();
}

void AudioManager::Vibrating() {
  if (ApplicationModel::VibrateOn())
    platform::Services::Of(GetEngine()).GetHaptics().MediumImpact();
}

void AudioManager::AudioCoinFly(int CoinNum, float duration, float delay) {
  // The switch is asked once: turning sound off later does not silence the remaining ticks.
  if (!ApplicationModel::MusicOn()) return;
  flyCoro.Stop();
  const int count = CoinNum / 10;
  // Fewer than ten coins tick nothing, so the interval is never divided by zero.
  const float interval = count > 0 ? (duration - 0.3f) / count : 0.0f;
  flyCoro = StartSequence(coinFly(count, interval, delay));
}

platform::Sequence AudioManager::coinFly(int count, float interval, float delay) {
  co_await platform::Wait(delay);
  for (int i = 0; i < count; ++i) {
    Play("coin_get");
    co_await platform::Wait(interval);
  }
}

}  // namespace skidlane
