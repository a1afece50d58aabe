// Drives the real game to a moment of the level end on the desktop front-end and writes a
// screenshot of it. The content folder needs a level for the current level (copy a fixture to
// Level/Level1_1.json):
//   xvfb-run -a build/tools/screenflow/skidlane_screenflow CONTENT praise out.png
// Moments: praise (the pop-up over the road), reward (the reward step with its offer), coins
// (the coin burst on its way after the bonus), progress (the progress step after the bonus),
// newcar (the meter fills and the new-car page opens), areacar (the scene-car page). Options after
// the file: --progress N (the stored meter), --coins N, --level N,
// --window WxH, --device NAME (a phone preset, at its own size unless --window is given too).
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
  if (argc < 4) {
    std::fprintf(
        stderr, "usage: %s CONTENT praise|reward|coins|progress|newcar|areacar OUT.png [options]\n",
        argv[0]);
    return 2;
  }
  const std::string content = argv[1], moment = argv[2], out = argv[3];
  int progress = -1, coins = -1, level = -1;
  platform::WindowSize window{540, 960};
  bool window_given = false;
  std::optional<platform::DeviceInfo> device;
  for (int i = 4; i + 1 < argc; i += 2) {
    const std::string option = argv[i], value = argv[i + 1];
    if (option == "--progress")
      progress = std::atoi(value.c_str());
    else if (option == "--coins")
      coins = std::atoi(value.c_str());
    else if (option == "--level")
      level = std::atoi(value.c_str());
    else if (option == "--window") {
      platform::Result<platform::WindowSize> size = platform::ParseWindowSize(value);
      if (!size) {
        std::fprintf(stderr, "--window: %s\n", size.error().c_str());
        return 2;
      }
      window = *size;
      window_given = true;
    } else if (option == "--device") {
      platform::Result<platform::DeviceInfo> preset = platform::FindDevicePreset(value);
      if (!preset) {
        std::fprintf(stderr, "--device: %s\n", preset.error().c_str());
        return 2;
      }
      device = *preset;
    } else {
      std::fprintf(stderr, "unknown option %s\n", option.c_str());
      return 2;
    }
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
  } else {
    std::fprintf(stderr, "unknown moment %s\n", moment.c_str());
    return 2;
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
