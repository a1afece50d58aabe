#include "game/app/game_app.h"

#include "game/services/event_manager.h"

namespace skidlane {

void BuildPersistentObjects(platform::Engine& engine) {
  platform::SceneObject& hub = engine.CreateObject("EventManager");
  hub.AddComponent<EventManager>();
}

}  // namespace skidlane
