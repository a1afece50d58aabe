// Sound and haptics of the desktop on SDL's dummy sound driver and a virtual game controller.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/backends/sdl/controller_rumble.h"
#include "platform/backends/sdl/sdl_audio.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

const fs::path kSounds = fs::path(SKIDLANE_SOURCE_CONTENT) / "sounds";

DesktopAudioDesc Desc(fs::path folder, std::vector<std::string> looping = {}, int channels = 16) {
  DesktopAudioDesc desc;
  desc.folder = std::move(folder);
  desc.looping = std::move(looping);
  desc.channels = channels;
  return desc;
}

class DesktopAudio : public ::testing::Test {
 protected:
  void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

TEST_F(DesktopAudio, EverySoundOfTheGameIsThereAndDriftLoopsUntilStopped) {
  std::string error;
  auto audio = SdlMixerAudio::Open(Desc(kSounds, {"Drift"}), error);
  ASSERT_NE(audio, nullptr) << error;
  EXPECT_TRUE(audio->Problems().empty()) << audio->Problems().front();
  for (const char* name : {"common_click", "Drift", "car_goal", "coin_get", "level_fail",
                           "car_contact", "level_complete"})
    EXPECT_TRUE(audio->Knows(name)) << name;

  audio->Play("Drift");
  audio->Play("Drift");
  audio->Play("coin_get");
  audio->Play("no_such_sound");  // ignored
  EXPECT_EQ(audio->PlayingCount("Drift"), 2);
  EXPECT_EQ(audio->PlayingCount("coin_get"), 1);
  // The coin ping is a third of a second; the squeal outlasts it by looping.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_EQ(audio->PlayingCount("coin_get"), 0);
  EXPECT_EQ(audio->PlayingCount("Drift"), 2);
  audio->StopAll("Drift");
  EXPECT_EQ(audio->PlayingCount("Drift"), 0);
}

TEST_F(DesktopAudio, AFadedLoopStopsCountingAtOnceAndFallsSilentAfterItsFade) {
  std::string error;
  DesktopAudioDesc desc = Desc(kSounds, {"Drift"});
  desc.fades = {{"Drift", {200, 300}}};
  auto audio = SdlMixerAudio::Open(desc, error);
  ASSERT_NE(audio, nullptr) << error;
  audio->Play("Drift");
  EXPECT_EQ(audio->PlayingCount("Drift"), 1);
  audio->StopAll("Drift");
  EXPECT_EQ(audio->PlayingCount("Drift"), 0);  // fading out is no longer playing
  audio->Play("Drift");                        // a new drift during the fade starts afresh
  EXPECT_EQ(audio->PlayingCount("Drift"), 1);
  audio->StopAll("Drift");
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  EXPECT_EQ(audio->PlayingCount("Drift"), 0);
}

TEST_F(DesktopAudio, ManySoundsAtOnceGetMoreChannels) {
  std::string error;
  auto audio = SdlMixerAudio::Open(Desc(kSounds, {"Drift"}, 2), error);
  ASSERT_NE(audio, nullptr) << error;
  for (int i = 0; i < 5; ++i) audio->Play("Drift");
  EXPECT_EQ(audio->PlayingCount("Drift"), 5);
  audio->StopAll("Drift");
}

TEST_F(DesktopAudio, DamagedFileIsReportedWithItsPathAndTheRestPlays) {
  const fs::path folder =
      fs::temp_directory_path() / ("skidlane_sounds_" + std::to_string(getpid()));
  fs::create_directories(folder);
  fs::copy_file(kSounds / "coin_get.wav", folder / "coin_get.wav",
                fs::copy_options::overwrite_existing);
  std::ofstream(folder / "car_goal.wav") << "not a wave file";
  std::string error;
  auto audio = SdlMixerAudio::Open(Desc(folder), error);
  ASSERT_NE(audio, nullptr) << error;
  ASSERT_EQ(audio->Problems().size(), 1u);
  EXPECT_NE(audio->Problems()[0].find((folder / "car_goal.wav").string()), std::string::npos);
  EXPECT_FALSE(audio->Knows("car_goal"));
  audio->Play("car_goal");  // silent, not a crash, and reported once already
  EXPECT_EQ(audio->Problems().size(), 1u);
  audio->Play("coin_get");
  EXPECT_EQ(audio->PlayingCount("coin_get"), 1);

  // A sound with no file says so with the path it would have, once.
  std::vector<std::string> reported;
  audio->SetReporter([&](const std::string& line) { reported.push_back(line); });
  audio->Play("Drift");
  audio->Play("Drift");
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_NE(reported[0].find((folder / "Drift.wav").string()), std::string::npos) << reported[0];
  EXPECT_EQ(audio->PlayingCount("Drift"), 0);
  audio.reset();
  fs::remove_all(folder);
}

// Bytes the disk driver wrote from `from` on, as 16-bit samples.
std::vector<std::int16_t> SamplesFrom(const fs::path& file, std::uintmax_t from) {
  std::ifstream in(file, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(from));
  std::vector<std::int16_t> samples;
  std::int16_t sample = 0;
  while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) samples.push_back(sample);
  return samples;
}

bool AllSilent(const std::vector<std::int16_t>& samples) {
  for (std::int16_t sample : samples)
    if (sample != 0) return false;
  return true;
}

TEST_F(DesktopAudio, APausedMixerHoldsItsLoopInSilenceAndResumesIt) {
  // The disk driver writes what would be heard to a file, at the pace of a sound card.
  const fs::path out =
      fs::temp_directory_path() / ("skidlane_heard_" + std::to_string(getpid()) + ".raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  std::string error;
  auto audio = SdlMixerAudio::Open(Desc(kSounds, {"Drift"}), error);
  ASSERT_NE(audio, nullptr) << error;
  const auto wait = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
  const auto heard_since = [&](std::uintmax_t from) { return SamplesFrom(out, from); };

  audio->Play("Drift");
  wait(300);
  EXPECT_FALSE(AllSilent(heard_since(0)));
  audio->SetPaused(true);
  audio->Play("coin_get");  // asked for while away: held as well
  wait(150);                // what was mixed before the pause drains
  const std::uintmax_t paused_at = fs::file_size(out);
  wait(300);
  const std::vector<std::int16_t> while_paused = heard_since(paused_at);
  EXPECT_GT(while_paused.size(), 1000u) << "the device stopped writing";
  EXPECT_TRUE(AllSilent(while_paused));
  EXPECT_EQ(audio->PlayingCount("Drift"), 1);  // held, not stopped

  audio->SetPaused(false);
  wait(150);
  const std::uintmax_t resumed_at = fs::file_size(out);
  wait(300);
  EXPECT_FALSE(AllSilent(heard_since(resumed_at)));
  EXPECT_EQ(audio->PlayingCount("Drift"), 1);
  audio.reset();
  fs::remove(out);
}

TEST_F(DesktopAudio, WithoutASoundDeviceTheGameRunsSilent) {
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  std::string error;
  EXPECT_EQ(SdlMixerAudio::Open(Desc(kSounds), error), nullptr);
  EXPECT_NE(error.find("no sound device"), std::string::npos) << error;
  std::unique_ptr<AudioDevice> audio = OpenDesktopAudio(Desc(kSounds));
  ASSERT_NE(audio, nullptr);
  EXPECT_NE(dynamic_cast<SilentAudio*>(audio.get()), nullptr);
  audio->Play("Drift");
}

struct RumbleLog {
  int calls = 0;
  Uint16 low = 0, high = 0;
};

int SDLCALL RecordRumble(void* userdata, Uint16 low, Uint16 high) {
  auto* log = static_cast<RumbleLog*>(userdata);
  ++log->calls;
  log->low = low;
  log->high = high;
  return 0;
}

TEST(DesktopHaptics, MediumImpactRumblesTheFirstControllerAndNothingWithout) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  ControllerRumble rumble;
  EXPECT_FALSE(rumble.HasController());
  rumble.MediumImpact();  // no controller: nothing to do

  RumbleLog log;
  SDL_VirtualJoystickDesc desc;
  SDL_zero(desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Test Pad";
  desc.userdata = &log;
  desc.Rumble = RecordRumble;
  const int device = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(device, 0) << SDL_GetError();

  rumble.MediumImpact();  // plugged in after start: found now
  EXPECT_TRUE(rumble.HasController());
  EXPECT_EQ(log.calls, 1);
  EXPECT_EQ(log.low, ControllerRumble::kMediumStrength);
  EXPECT_EQ(log.high, ControllerRumble::kMediumStrength);
  SDL_JoystickDetachVirtual(device);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
