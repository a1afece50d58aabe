// Stages one moment of a reward screen in the real game and writes a screenshot of it:
//   build/tools/screenstage/skidlane_screenstage --stage chest --at 2.1 --screenshot chest.png
// Stages: chest (the free chest, then an extra key), gift (the offer), gift_car (the first
// prize, car 304), gift_coins (a coin prize), scene (the map after scene 1), garage (the cars
// tab with coins for a roll), garage_trails (the trails tab, five trails owned), garage_roll
// (a roll under way), garage_car_N (bought car N, 1..8, owned and on show), drift_N (a drift of
// the first level with trail N, 1..9). The save lives in memory, so every run starts from a fresh
// player; the random source is seeded (--seed), so the same stage gives the same picture and runs
// with growing --at make a frame sequence.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/app/game_app.h"
#include "game/gameplay/game_manager.h"
#include "game/garage/chest_ui_script.h"
#include "game/garage/jing_xi_pop_up.h"
#include "game/garage/skin_page.h"
#include "game/screens/game_ui_manager.h"
#include "game/services/progress/application_model.h"
#include "platform/backends/sdl/desktop.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/scene_object.h"
#include "platform/core/sequence.h"
#include "platform/device/device_presets.h"
#include "platform/i18n/system_language.h"
#include "platform/services/services.h"
#include "platform/ui/toggle.h"
#include "tools/cli/command_line.h"

namespace {

using skidlane::ApplicationModel;
using skidlane::GameUIManager;
using UIType = GameUIManager::UIType;

struct Step {
  float at = 0;  // seconds after start-up
  std::function<void(platform::Engine&)> run;
};

// Runs the steps of a stage at their times.
class StageScript : public platform::Component {
 public:
  std::vector<Step> steps;
  void OnFirstFrame() override { StartSequence(Play()); }

 private:
  platform::Sequence Play() {
    float now = 0;
    for (const Step& step : steps) {
      if (step.at > now) co_await platform::Wait(step.at - now);
      now = step.at;
      step.run(GetEngine());
    }
  }
};

// Holds an aim to the right and lets go: the drift of the first level.
class DriftShot : public platform::Component {
 public:
  void Fire() { StartSequence(Shot()); }

 private:
  platform::Sequence Shot() {
    platform::Input& input = GetEngine().GetInput();
    const platform::Vector2 size = input.ScreenSize();
    input.FeedPress({size.x * 0.5f, size.y * 0.45f});
    co_await platform::Wait(0.15f);
    input.FeedMove({size.x * 0.6f, size.y * 0.45f});
    co_await platform::Wait(0.25f);
    input.FeedRelease({size.x * 0.6f, size.y * 0.45f});
  }
};

GameUIManager& Screens() {
  return *GameUIManager::Instance();
}

skidlane::ChestUIScript& Chest(platform::Engine& engine) {
  return *engine.FindComponent<skidlane::ChestUIScript>(true);
}

std::vector<Step> StageSteps(const std::string& stage) {
  if (stage == "chest")
    return {{0.2f, [](platform::Engine&) { Screens().ShowUI(UIType::_CHEST); }},
            {1.0f, [](platform::Engine& e) { Chest(e).OnOpenBtnClick(1); }},
            {1.5f, [](platform::Engine& e) { Chest(e).OnKeyBtnClick(0); }}};
  const auto offer = [](platform::Engine&) {
    Screens().ShowUI(UIType::_INGAME);  // the offer comes while the level's page is current
    ApplicationModel::CurrentLevel().SetForThisRun(4);
    ApplicationModel::JingXiLevel() = 4;
    Screens().JingXiPopUpTry([] {});
  };
  const auto take = [](platform::Engine& e) {
    e.FindComponent<skidlane::JingXiPopUp>(true)->OnGetBtnClick();
  };
  if (stage == "gift") return {{0.2f, offer}};
  if (stage == "gift_car") return {{0.2f, offer}, {2.2f, take}};
  if (stage == "gift_coins")
    return {{0.1f,
             [](platform::Engine& e) {
               ApplicationModel::SkinJingXiGotLst().Add(304);
               e.GetRandom().Seed(3);
             }},
            {0.2f, offer},
            {2.2f, take}};
  const auto garage = [](int trails, int car = 0) {
    return [trails, car](platform::Engine&) {
      ApplicationModel::ObtainCoin(2600);
      ApplicationModel::SkinProgressGotLst().Add(103);
      ApplicationModel::SkinSceneGotLst().Add(200);
      for (int id = 1; id < trails; ++id) ApplicationModel::AddTrail(id);
      ApplicationModel::ChangeTrail(trails > 1 ? 3 : 0);
      if (car > 0)
        ApplicationModel::AddCostSkin(car);  // bought and equipped
      else
        ApplicationModel::ChangeSkin(0);
      Screens().ShowUI(UIType::_SKIN);
    };
  };
  if (stage == "garage") return {{0.2f, garage(1)}};
  if (stage == "garage_trails")
    return {{0.2f, garage(5)}, {0.6f, [](platform::Engine& e) {
                                  auto* page = e.FindComponent<skidlane::SkinPage>(true);
                                  page->mainToggles[1]->SetIsOn(true);
                                }}};
  if (stage == "garage_roll")
    return {{0.2f, garage(1)}, {0.8f, [](platform::Engine& e) {
                                  e.FindComponent<skidlane::SkinPage>(true)->OnBuyCarBtnClick();
                                }}};
  if (stage.rfind("garage_car_", 0) == 0) {
    const int car = std::atoi(stage.c_str() + 11);
    if (car < 1 || car > 8 || stage.size() != 12) return {};
    return {{0.2f, garage(1, car)}};
  }
  if (stage.rfind("drift_", 0) == 0) {
    const int trail = std::atoi(stage.c_str() + 6) - 1;
    if (trail < 0 || trail > 8) return {};
    return {{0.1f,
             [trail](platform::Engine&) {
               ApplicationModel::AddTrail(trail);
               skidlane::GameManager::Instance()->GameStart();
             }},
            {0.6f, [](platform::Engine& e) { e.FindComponent<DriftShot>()->Fire(); }}};
  }
  if (stage == "scene")
    return {{0.2f, [](platform::Engine&) {
               ApplicationModel::CurrentLevel().SetForThisRun(9);
               Screens().ShowUI(UIType::_SCENECHANGE);
             }}};
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Stages a moment of a reward screen and writes a screenshot of it.",
               "skidlane_screenstage"};
  cli::AddVersion(app);
  std::string stage = "chest";
  float at = 2;
  std::string screenshot = "stage.png";
  std::string window = "540x960";
  std::string content_dir;
  std::string device_name;
  std::uint32_t seed = 1;
  app.add_option("--stage", stage,
                 "chest, gift, gift_car, gift_coins, scene, garage, garage_trails, garage_roll, "
                 "garage_car_1 .. garage_car_8 or drift_1 .. drift_9")
      ->capture_default_str();
  app.add_option("--at", at, "Seconds after start-up at which the picture is taken")
      ->capture_default_str();
  app.add_option("--screenshot", screenshot, "PNG to write")->capture_default_str();
  app.add_option("--window", window, "Window size, WIDTHxHEIGHT")->capture_default_str();
  app.add_option("--content", content_dir, "Content folder")->check(CLI::ExistingDirectory);
  app.add_option("--device", device_name,
                 "A phone to emulate (" + platform::DevicePresetNames() +
                     "), at its own size unless --window is given too");
  app.add_option("--seed", seed, "Seed of the random source (effects, prizes)")
      ->capture_default_str();
  if (std::optional<int> done = cli::Parse(app, argc, argv)) return *done;

  std::vector<Step> steps = StageSteps(stage);
  if (steps.empty()) return cli::UsageError(app, "--stage: unknown stage '" + stage + "'");
  platform::Result<platform::WindowSize> size = platform::ParseWindowSize(window);
  if (!size) return cli::UsageError(app, "--window: " + size.error());
  std::optional<platform::DeviceInfo> device;
  if (!device_name.empty()) {
    platform::Result<platform::DeviceInfo> preset = platform::FindDevicePreset(device_name);
    if (!preset) return cli::UsageError(app, "--device: " + preset.error());
    device = *preset;
    if (app.count("--window") == 0) *size = {0, 0};
  }
  const platform::Result<std::filesystem::path> content =
      platform::LocateContentRoot(content_dir, platform::ProgramPath(argv[0]));
  if (!content) {
    std::fprintf(stderr, "skidlane_screenstage: %s\n", content.error().c_str());
    return 1;
  }
  platform::Engine engine({.content_root = *content, .seed = seed});
  platform::DesktopOptions desktop;
  desktop.width = size->width;
  desktop.height = size->height;
  desktop.device = device;
  desktop.screenshot = screenshot;
  desktop.screenshot_frames = std::max(1, static_cast<int>(std::lround(at * 60)));
  desktop.setup = [&](platform::Engine& opened) {
    // In the system's language, as the game is (LANG=de_DE.UTF-8 for German).
    platform::Services::Of(opened).SetSystemLocale(platform::SystemLocaleFromEnvironment());
    skidlane::BuildPersistentObjects(opened);
    platform::Status built = skidlane::BuildGameScene(opened);
    if (!built) {
      std::fprintf(stderr, "screenstage: %s\n", built.error().c_str());
      return false;
    }
    opened.CreateObject("DriftShot").AddComponent<DriftShot>();
    opened.CreateObject("StageScript").AddComponent<StageScript>().steps = std::move(steps);
    return true;
  };
  return platform::RunDesktop(engine, desktop);
}
