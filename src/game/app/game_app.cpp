#include "game/app/game_app.h"

#include <string>

#include "game/screens/save_notice.h"
#include "game/services/ab_test_utils.h"
#include "game/services/audio_manager.h"
#include "game/services/event_log_manager.h"
#include "game/services/event_manager.h"
#include "game/services/game_scene_manager.h"
#include "game/services/language_helper.h"
#include "game/services/progress/skin_controller.h"
#include "game/services/rate_us.h"
#include "platform/core/scene_loading.h"
#include "platform/services/services.h"

namespace skidlane {

void BuildPersistentObjects(platform::Engine& engine) {
  // Before anything translates: the table picks its locale from the system language.
  LanguageHelper::Install(platform::Services::Of(engine));
  const auto kept = [&engine](const char* name) -> platform::SceneObject& {
    platform::SceneObject& object = engine.CreateObject(name);
    engine.KeepAcrossScenes(object);
    return object;
  };
  kept("EventManager").AddComponent<EventManager>();
  kept("AudioManager").AddComponent<AudioManager>();
  kept("EventLogManager").AddComponent<EventLogManager>();
  kept("GameSceneManager").AddComponent<GameSceneManager>();
  SkinController& skins = kept("SkinController").AddComponent<SkinController>();
  // Trail icons by trail id (content/sprites/trail_1.png is trail 0).
  skins.trails.clear();
  // The list is emptied first so that ids count from 0; trail_9 ends up at id 8.
  for (int icon = 1; icon <= 9; ++icon)
    skins.trails.push_back("sprites/trail_" + std::to_string(icon));
  kept("ABTestUtils").AddComponent<ABTestUtils>();
  kept("RateUs").AddComponent<RateUs>();
}

namespace {

constexpr const char* kGameUI = "ui/GameUI";
constexpr const char* kGameWorld = "Scene/Game";

// The game scene's canvas with its screens and, on top, the save notice: every way of building
// the game scene builds its canvas here, so none can leave the notice out.
platform::Result<platform::SceneObject*> BuildGameUI(platform::Engine& engine,
                                                     platform::SceneObject* parent) {
  platform::Result<platform::SceneObject*> ui = engine.Instantiate(kGameUI, parent);
  if (!ui) return ui;
  SaveNotice::AddTo(**ui);
  return ui;
}

// The game scene in four slices, one a frame: its two templates read, then built. Registered
// by both ways of building it, so the game can build it again (starting over, a new language).
void RegisterGameScene(platform::Engine& engine) {
  const auto read = [](const char* name) -> platform::SceneBuildStep {
    return [name](platform::Engine& e, platform::SceneObject&) -> platform::Status {
      platform::Result<const platform::TemplateNode*> node = e.GetResources().LoadTemplate(name);
      if (!node) return platform::Error{node.error()};
      return platform::Status::Ok();
    };
  };
  const auto build_ui = [](platform::Engine& e, platform::SceneObject& holder) -> platform::Status {
    platform::Result<platform::SceneObject*> made = BuildGameUI(e, &holder);
    if (!made) return platform::Error{made.error()};
    return platform::Status::Ok();
  };
  const auto build_world = [](platform::Engine& e,
                              platform::SceneObject& holder) -> platform::Status {
    platform::Result<platform::SceneObject*> made = e.Instantiate(kGameWorld, &holder);
    if (!made) return platform::Error{made.error()};
    return platform::Status::Ok();
  };
  platform::SceneLoader::Of(engine).Register(
      static_cast<int>(SceneEnum::GameScene),
      {"GameScene", {read(kGameUI), read(kGameWorld), build_ui, build_world}});
}

}  // namespace

platform::Status BuildGameScene(platform::Engine& engine) {
  RegisterGameScene(engine);
  platform::Result<platform::SceneObject*> ui = BuildGameUI(engine, nullptr);
  if (!ui) return platform::Error{ui.error()};
  platform::Result<platform::SceneObject*> scene = engine.Instantiate(kGameWorld);
  if (!scene) {
    engine.Destroy(**ui);
    return platform::Error{scene.error()};
  }
  return platform::Status::Ok();
}

platform::Status BuildLoadingScene(platform::Engine& engine) {
  RegisterGameScene(engine);
  platform::Result<platform::SceneObject*> loading = engine.Instantiate("ui/Loading");
  if (!loading) return platform::Error{loading.error()};
  return platform::Status::Ok();
}

}  // namespace skidlane
