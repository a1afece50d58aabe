#pragma once

#include "platform/core/component.h"
#include "platform/core/sequence.h"

namespace skidlane {

// Every sound and vibration of the game, asked for by purpose. Sounds play only while the sound
// switch is on, haptics only while the vibration switch is on.
class AudioManager : public platform::Component {
 public:
  static AudioManager* Instance();

  void OnCreate() override;

  void AudioButtonClick();
  void AudioDrift();
  void AudioDriftOff();
  void AudioParking();
  void AudioPickUp();
  void AudioLevelComplete();
  void AudioLevelFail();
  void AudioCarContact();
  void Vibrating();
  // One "coin_get" tick per ten coins, spread over `duration` - 0.3 s after `delay` seconds.
  void AudioCoinFly(int CoinNum, float duration, float delay);

  platform::SequenceHandle flyCoro;

 private:
  void Play(const char* name);
  platform::Sequence coinFly(int count, float interval, float delay);
};

}  // namespace skidlane
