#include "platform/backends/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace platform {
namespace {
constexpr int kMaxChannels = 64;

void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// libasound writes a line to stderr for every sound card it probes and cannot find; SDL's
// failure to open a device already says all the game needs (it plays silent). The library is
// left loaded: SDL opens the same copy, and the handler must stay in place for it.
void QuietAlsa() {
  static const bool done = [] {
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa) return true;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
      set(&IgnoreAlsaMessage);
    return true;
  }();
  (void)done;
}

}  // namespace

std::unique_ptr<SdlMixerAudio> SdlMixerAudio::Open(const DesktopAudioDesc& desc,
                                                   std::string& error) {
  QuietAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no sound device (") + SDL_GetError() + "); playing silent";
    return nullptr;
  }
  if (Mix_OpenAudio(desc.frequency, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    error = std::string("no sound device (") + Mix_GetError() + "); playing silent";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlMixerAudio> audio(new SdlMixerAudio());
  audio->folder_ = desc.folder;
  audio->channels_ = Mix_AllocateChannels(std::clamp(desc.channels, 1, kMaxChannels));

  std::error_code failed;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(desc.folder, failed))
    if (entry.is_regular_file() && entry.path().extension() == ".wav")
      files.push_back(entry.path());
  if (failed)
    audio->problems_.push_back(desc.folder.string() + ": cannot read the sounds folder (" +
                               failed.message() + ")");
  std::sort(files.begin(), files.end());
  for (const std::filesystem::path& file : files) {
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    if (!chunk) {
      audio->problems_.push_back(file.string() + ": cannot read sound (" + Mix_GetError() + ")");
      continue;
    }
    const std::string name = file.stem().string();
    const bool loops =
        std::find(desc.looping.begin(), desc.looping.end(), name) != desc.looping.end();
    const auto fade = desc.fades.find(name);
    audio->sounds_.emplace(
        name,
        Sound{chunk, loops, fade != desc.fades.end() ? fade->second : DesktopAudioDesc::Fade{}});
  }
  return audio;
}

SdlMixerAudio::~SdlMixerAudio() {
  Mix_HaltChannel(-1);
  for (auto& [name, sound] : sounds_) Mix_FreeChunk(sound.chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerAudio::Play(std::string_view name) {
  auto found = sounds_.find(name);
  if (found == sounds_.end()) {
    if (missing_reported_.find(name) != missing_reported_.end()) return;
    missing_reported_.emplace(name);
    const std::filesystem::path file = folder_ / (std::string(name) + ".wav");
    // Damaged files were reported when opening; only a file that is not there is news here.
    std::error_code ignored;
    if (std::filesystem::exists(file, ignored)) return;
    problems_.push_back(file.string() + ": sound '" + std::string(name) +
                        "' is missing; it stays silent");
    if (report_) report_(problems_.back());
    return;
  }
  const Sound& sound = found->second;
  const auto start = [this, &sound] {
    const int loops = sound.loops ? -1 : 0;
    const int channel = sound.fade.in_ms > 0
                            ? Mix_FadeInChannel(-1, sound.chunk, loops, sound.fade.in_ms)
                            : Mix_PlayChannel(-1, sound.chunk, loops);
    if (channel >= 0 && paused_) Mix_Pause(channel);
    return channel;
  };
  if (start() >= 0) return;
  // Every channel is busy: add some rather than drop the sound.
  if (channels_ >= kMaxChannels) return;
  channels_ = Mix_AllocateChannels(std::min(channels_ * 2, kMaxChannels));
  start();
}

void SdlMixerAudio::StopAll(std::string_view name) {
  auto found = sounds_.find(name);
  if (found == sounds_.end()) return;
  for (int channel = 0; channel < channels_; ++channel)
    if (Mix_Playing(channel) && Mix_GetChunk(channel) == found->second.chunk &&
        Mix_FadingChannel(channel) != MIX_FADING_OUT) {
      // A sound still silent at the start of its fade-in cannot fade out: it just stops.
      const int out_ms = found->second.fade.out_ms;
      if (out_ms <= 0 || Mix_FadeOutChannel(channel, out_ms) == 0) Mix_HaltChannel(channel);
    }
}

void SdlMixerAudio::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (paused)
    Mix_Pause(-1);
  else
    Mix_Resume(-1);
}

int SdlMixerAudio::PlayingCount(std::string_view name) const {
  auto found = sounds_.find(name);
  if (found == sounds_.end()) return 0;
  int count = 0;
  for (int channel = 0; channel < channels_; ++channel)
    if (Mix_Playing(channel) && Mix_GetChunk(channel) == found->second.chunk &&
        Mix_FadingChannel(channel) != MIX_FADING_OUT)
      ++count;
  return count;
}

std::unique_ptr<AudioDevice> OpenDesktopAudio(const DesktopAudioDesc& desc) {
  std::string error;
  std::unique_ptr<SdlMixerAudio> audio = SdlMixerAudio::Open(desc, error);
  // No sound device is a normal machine (a server, a muted session): run silent, say nothing.
  if (!audio) return std::make_unique<SilentAudio>();
  const auto report = [](const std::string& problem) {
    std::fprintf(stderr, "skidlane: %s\n", problem.c_str());
  };
  for (const std::string& problem : audio->Problems()) report(problem);
  audio->SetReporter(report);
  return audio;
}

}  // namespace platform
