#include "game/services/event_manager.h"

#include "platform/core/instance.h"
#include "platform/core/template.h"

namespace skidlane {

SKIDLANE_COMPONENT(EventManager);

EventManager* EventManager::Instance() {
  return platform::SingleInstance<EventManager>::Get();
}

void EventManager::OnCreate() {
  platform::SingleInstance<EventManager>::Claim(this);
  // Kept alive whether or not it won the slot: the first scene's hub is the one that stays.
  GetEngine().KeepAcrossScenes(Object());
  platform::FramePacing& pacing = GetEngine().Pacing();
  pacing.vsync_count = 0;
  pacing.target_frame_rate = 60;
}

}  // namespace skidlane
