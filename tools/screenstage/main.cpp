// Stages one moment of a reward screen in the real game and writes a screenshot of it:
//   build/tools/screenstage/skidlane_screenstage --stage chest --at 2.1 --screenshot chest.png
// Stages: chest (the free chest, then an extra key), gift (the offer), gift_car (the first
// prize, car 304), gift_coins (a coin prize), scene (the map after scene 1). The save lives in
// memory, so every run starts from a fresh player.
#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/app/game_app.h"
#include "game/garage/chest_ui_script.h"
#include "game/garage/jing_xi_pop_up.h"
#include "game/screens/game_ui_manager.h"
#include "game/services/progress/application_model.h"
#include "platform/backends/sdl/desktop.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/sequence.h"
#include "platform/services/services.h"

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
    ApplicationModel::CurrentLevel() = 4;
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
               ApplicationModel::SkinJingXiGotLst().push_back(304);
               e.GetRandom().Seed(3);
             }},
            {0.2f, offer},
            {2.2f, take}};
  if (stage == "scene")
    return {{0.2f, [](platform::Engine&) {
               ApplicationModel::CurrentLevel() = 9;
               Screens().ShowUI(UIType::_SCENECHANGE);
             }}};
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Stages a moment of a reward screen and writes a screenshot of it."};
  std::string stage = "chest";
  float at = 2;
  std::string screenshot = "stage.png";
  std::string window = "540x960";
  std::string content_dir;
  app.add_option("--stage", stage, "chest, gift, gift_car, gift_coins or scene")
      ->capture_default_str();
  app.add_option("--at", at, "Seconds after start-up at which the picture is taken")
      ->capture_default_str();
  app.add_option("--screenshot", screenshot, "PNG to write")->capture_default_str();
  app.add_option("--window", window, "Window size, WIDTHxHEIGHT")->capture_default_str();
  app.add_option("--content", content_dir, "Content folder")->check(CLI::ExistingDirectory);
  CLI11_PARSE(app, argc, argv);

  std::vector<Step> steps = StageSteps(stage);
  if (steps.empty()) {
    std::fprintf(stderr, "screenstage: unknown stage '%s'\n", stage.c_str());
    return 2;
  }
  platform::Result<platform::WindowSize> size = platform::ParseWindowSize(window);
  if (!size) {
    std::fprintf(stderr, "screenstage: --window: %s\n", size.error().c_str());
    return 2;
  }
  platform::Engine engine(
      {.content_root = platform::FindContentRoot(content_dir, std::filesystem::path(argv[0]))});
  platform::DesktopOptions desktop;
  desktop.width = size->width;
  desktop.height = size->height;
  desktop.screenshot = screenshot;
  desktop.screenshot_frames = std::max(1, static_cast<int>(std::lround(at * 60)));
  desktop.setup = [&](platform::Engine& opened) {
    skidlane::BuildPersistentObjects(opened);
    platform::Status built = skidlane::BuildGameScene(opened);
    if (!built) {
      std::fprintf(stderr, "screenstage: %s\n", built.error().c_str());
      return false;
    }
    opened.CreateObject("StageScript").AddComponent<StageScript>().steps = std::move(steps);
    return true;
  };
  return platform::RunDesktop(engine, desktop);
}
