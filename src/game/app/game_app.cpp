#include "game/app/game_app.h"

#include <string>

#include "game/screens/save_notice.h"
#include "game/services/ab_test_utils.h"
#include "game/services/audio_manager.h"
#include "game/services/event_log_manager.h"
#include "game/services/event_manager.h"
#include "game/services/language_helper.h"
#include "game/services/progress/skin_controller.h"
#include "platform/services/services.h"

namespace skidlane {

void BuildPersistentObjects(platform::Engine& engine) {
  // Before anything translates: the table picks its locale from the system language.
  LanguageHelper::Install(platform::Services::Of(engine));
  engine.CreateObject("EventManager").AddComponent<EventManager>();
  engine.CreateObject("AudioManager").AddComponent<AudioManager>();
  engine.CreateObject("EventLogManager").AddComponent<EventLogManager>();
  SkinController& skins = engine.CreateObject("SkinController").AddComponent<SkinController>();
  // Trail icons by trail id (content/sprites/trail_1.png is trail 0).
  skins.trails.clear();
  for (int icon = 1; icon <= 9; ++icon)
    skins.trails.push_back("sprites/trail_" + std::to_string(icon));
  engine.CreateObject("ABTestUtils").AddComponent<ABTestUtils>();
}

platform::Status BuildGameScene(platform::Engine& engine) {
  platform::Result<platform::SceneObject*> ui = engine.Instantiate("ui/GameUI");
  if (!ui) return platform::Error{ui.error()};
  SaveNotice::AddTo(**ui);
  platform::Result<platform::SceneObject*> scene = engine.Instantiate("Scene/Game");
  if (!scene) {
    engine.Destroy(**ui);
    return platform::Error{scene.error()};
  }
  return platform::Status::Ok();
}

}  // namespace skidlane
