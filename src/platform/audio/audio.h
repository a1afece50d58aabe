// Sound output by name. The game asks for a named sound; which file or voice plays it is the
// device's concern, and an unknown name is ignored by the device.
//   AudioDevice& audio = ...;           // owned by the front-end, outlives the game
//   audio.Play("coin_get");             // one more instance; earlier ones keep playing
//   audio.StopAll("Drift");             // stops every playing instance of that name
//   audio.SetPaused(true);              // everything holds where it is, silent, until false
// Tests use RecordingAudio (recording_audio.h); machines without sound and runs nobody hears
// use SilentAudio.
#pragma once

#include <string_view>

namespace platform {

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual void Play(std::string_view name) = 0;
  virtual void StopAll(std::string_view name) = 0;
  // While the window is away: playing sounds hold and new ones start held. A device that keeps
  // no sound playing has nothing to hold.
  virtual void SetPaused(bool) {}
};

// A device that plays nothing and keeps nothing.
class SilentAudio final : public AudioDevice {
 public:
  void Play(std::string_view) override {}
  void StopAll(std::string_view) override {}
};

}  // namespace platform
