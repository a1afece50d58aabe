// Sound on the desktop through SDL_mixer. Every WAV in the sounds folder is a sound named after
// its file ("content/sounds/coin_get.wav" plays as "coin_get"); names listed as looping repeat
// until StopAll. A sound with a fade rises from silence when it starts and sinks back when it is
// stopped, so a loop never cuts in or out with a click. The program opens it before the game starts
// and hands it to the game's services; it owns its SDL audio subsystem and closes it when
// destroyed.
//
//   DesktopAudioDesc desc;
//   desc.folder = content / "sounds";
//   desc.looping = {"Drift"};
//   desc.fades = {{"Drift", {250, 120}}};  // 250 ms in, 120 ms out
//   std::unique_ptr<AudioDevice> audio = OpenDesktopAudio(desc);  // never null
//   audio->Play("Drift");  ...  audio->StopAll("Drift");
//
// No sound device: a device that plays nothing, so the game runs silent. A damaged file (or a
// missing folder) is reported on stderr with its path and those sounds stay silent. A name
// without a file is reported once, with the path it would have, the first time it is played.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio.h"

struct Mix_Chunk;

namespace platform {

struct DesktopAudioDesc {
  std::filesystem::path folder;      // the WAV files
  std::vector<std::string> looping;  // names that repeat until stopped
  struct Fade {
    int in_ms = 0;   // from silence to full level at each start
    int out_ms = 0;  // from the level to silence at StopAll; 0 stops at once
  };
  std::map<std::string, Fade, std::less<>> fades;
  int channels = 16;      // sounds at once; more are added when all are busy
  int frequency = 44100;  // output sample rate, Hz
};

class SdlMixerAudio final : public AudioDevice {
 public:
  // Null with `error` set when there is no sound device.
  static std::unique_ptr<SdlMixerAudio> Open(const DesktopAudioDesc& desc, std::string& error);
  ~SdlMixerAudio() override;

  void Play(std::string_view name) override;
  void StopAll(std::string_view name) override;
  void SetPaused(bool paused) override;
  bool Paused() const { return paused_; }

  // Instances of the sound playing now; an instance fading out after StopAll no longer counts.
  int PlayingCount(std::string_view name) const;
  bool Knows(std::string_view name) const { return sounds_.find(name) != sounds_.end(); }
  // One line per file that could not be read or was asked for and is missing, with its path.
  const std::vector<std::string>& Problems() const { return problems_; }
  // Called with each problem found after opening (a missing sound played).
  void SetReporter(std::function<void(const std::string&)> report) { report_ = std::move(report); }

 private:
  struct Sound {
    Mix_Chunk* chunk = nullptr;
    bool loops = false;
    DesktopAudioDesc::Fade fade;
  };
  SdlMixerAudio() = default;

  std::map<std::string, Sound, std::less<>> sounds_;
  std::filesystem::path folder_;
  std::set<std::string, std::less<>> missing_reported_;
  std::function<void(const std::string&)> report_;
  std::vector<std::string> problems_;
  int channels_ = 0;
  bool paused_ = false;
};

// SdlMixerAudio when a sound device opens, otherwise SilentAudio; file problems go to stderr.
std::unique_ptr<AudioDevice> OpenDesktopAudio(const DesktopAudioDesc& desc);

}  // namespace platform
