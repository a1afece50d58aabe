// Drives the real game to a moment of the level end on the desktop front-end and writes a
// screenshot of it. The content folder needs a level for the current level (copy a fixture to
// Level/Level1_1.json):
//   xvfb-run -a build/tools/screenflow/skidlane_screenflow CONTENT praise out.png
// Moments: praise (the pop-up over the road), reward (the reward step with its offer), coins
// (the coin burst on its way after the bonus), progress (the progress step after the bonus),
// newcar (the meter fills and the new-car page opens), areacar (the scene-car page). Options after
// the file: --progress N (the stored meter), --coins N, --level N,
// --window WxH, --device NAME (a phone preset, at its own size unless --window is given too).
#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/app/game_app.h"
#include "game/gameplay/game_manager.h"
#include "game/screens/game_ui_manager.h"
#include "game/screens/level_complete.h"
#include "game/services/progress/application_model.h"
#include "platform/backends/sdl/desktop.h"
#include "platform/core/engine.h"
#include "platform/device/device_presets.h"
#include "platform/i18n/system_language.h"
#include "platform/services/services.h"
#include "tools/cli/command_line.h"

namespace {

using skidlane::GameUIManager;
using UIType = GameUIManager::UIType;

// Runs each step at its frame (60 frames per second in screenshot runs).
class Script : public platform::Component {
 public:
  std::map<int, std::function<void()>> steps;
  void OnFrame() override {
    auto found = steps.find(frame_++);
    if (found != steps.end()) found->second();
  }

 private:
  int frame_ = 0;
};

skidlane::LevelComplete* Complete() {
  return platform::Engine::Current().FindComponent<skidlane::LevelComplete>(true);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Plays the game to one moment of the level end and writes a screenshot of it.",
               "skidlane_screenflow"};
  cli::AddVersion(app);
  std::string content, moment, out, window_text = "540x960", device_name;
  int progress = -1, coins = -1, level = -1;
  app.add_option("content", content, "Content folder with the level to play")
      ->required()
      ->check(CLI::ExistingDirectory);
  app.add_option("moment", moment, "praise, reward, coins, progress, newcar or areacar")
      ->required()
      ->check(CLI::IsMember({"praise", "reward", "coins", "progress", "newcar", "areacar"}));
  app.add_option("out", out, "PNG to write")->required();
  app.add_option("--progress", progress, "The stored progress meter of the next car");
  app.add_option("--coins", coins, "Coins held before the level");
  app.add_option("--level", level, "Level counter before the level (0 is the first)");
  app.add_option("--window", window_text, "Window size, WIDTHxHEIGHT")->capture_default_str();
  app.add_option("--device", device_name,
                 "A phone to emulate (" + platform::DevicePresetNames() +
                     "), at its own size unless --window is given too");
  if (std::optional<int> done = cli::Parse(app, argc, argv)) return *done;
  platform::Result<platform::WindowSize> size = platform::ParseWindowSize(window_text);
  if (!size) return cli::UsageError(app, "--window: " + size.error());
  platform::WindowSize window = *size;
  const bool window_given = app.count("--window") > 0;
  std::optional<platform::DeviceInfo> device;
  if (!device_name.empty()) {
    platform::Result<platform::DeviceInfo> preset = platform::FindDevicePreset(device_name);
    if (!preset) return cli::UsageError(app, "--device: " + preset.error());
    device = *preset;
  }

  constexpr int kSecond = 60;
  std::map<int, std::function<void()>> steps;
  int frames = 0;
  const auto start = [] {
    if (auto* game = skidlane::GameManager::Instance()) game->GameStart();
  };
  const auto complete = [] { GameUIManager::Instance()->ShowUI(UIType::_LEVELCOMPLETE); };
  const auto bonus = [] {
    if (auto* screen = Complete()) screen->OnBonusBtnClick();
  };
  if (moment == "praise") {
    steps[10] = start;
    steps[40] = [] { GameUIManager::Instance()->ShowPopUp(UIType::_PARKINGCOMPLETE); };
    frames = 40 + kSecond * 35 / 100;
  } else if (moment == "reward") {
    steps[10] = start;
    steps[30] = complete;
    frames = 30 + kSecond * 7 / 2;
  } else if (moment == "coins") {
    steps[10] = start;
    steps[30] = complete;
    steps[30 + kSecond * 3] = bonus;
    frames = 30 + kSecond * 3 + kSecond * 7 / 10;
  } else if (moment == "areacar") {
    steps[10] = start;
    steps[30] = [] { GameUIManager::Instance()->NewSkinPageShow(1); };
    frames = 30 + kSecond * 3;
  } else if (moment == "progress" || moment == "newcar") {
    steps[10] = start;
    steps[30] = complete;
    steps[30 + kSecond * 3] = bonus;
    frames = 30 + kSecond * 3 + (moment == "progress" ? kSecond * 9 / 2 : kSecond * 5);
  }

  platform::Engine engine({.content_root = content});
  // The locale of the environment (LANG), as the game takes it: the screens in any language.
  platform::Services::Of(engine).SetSystemLocale(platform::SystemLocaleFromEnvironment());
  if (progress >= 0) skidlane::ApplicationModel::CurrentSkinProgress().SetForThisRun(progress);
  if (coins >= 0) skidlane::ApplicationModel::CurrentCoin().SetForThisRun(coins);
  if (level >= 0) skidlane::ApplicationModel::CurrentLevel().SetForThisRun(level);
  if (device && !window_given) window = {0, 0};
  platform::DesktopOptions desktop;
  desktop.device = device;
  desktop.width = window.width;
  desktop.height = window.height;
  desktop.screenshot = out;
  desktop.screenshot_frames = frames;
  desktop.setup = [&](platform::Engine& opened) {
    skidlane::BuildPersistentObjects(opened);
    platform::Status built = skidlane::BuildGameScene(opened);
    if (!built) {
      std::fprintf(stderr, "the game scene cannot be built: %s\n", built.error().c_str());
      return false;
    }
    opened.CreateObject("Script").AddComponent<Script>().steps = steps;
    return true;
  };
  return platform::RunDesktop(engine, desktop);
}
