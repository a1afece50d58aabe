/*
 * Turns its object on each physics step to face lookTrans, with roll held at 0. The target comes
 * from the OnLookAtChange event, which is subscribed to while the component is active; with no
 * target the rotation stays as it was.
 */
#include "game/gameplay/look_at_script.h"

#include <cmath>

#include "game/services/event_manager.h"
#include "platform/core/scene_object.h"
#include "platform/core/template.h"

namespace skidlane {

SKIDLANE_COMPONENT(LookAtScript);

void LookAtScript::OnActivate() {
  if (EventManager* hub = EventManager::Instance())
    subscriptions_.Add(hub->OnLookAtChange, this, &LookAtScript::onLookAtChange);
}

void LookAtScript::OnDeactivate() {
  subscriptions_.Clear();
}

void LookAtScript::onLookAtChange(platform::SceneObject* thisTrans) {
  lookTrans = thisTrans;
}

void LookAtScript::OnPhysicsStep() {
  platform::SceneObject* target = lookTrans.get();
  if (!target) return;
  const platform::Vector3 to = target->GetTransform().Position() - GetTransform().Position();
  const float length = glm::length(to);
  // Avoids dividing by a near-zero length when both objects share a position.
  if (length < 1e-5f) return;
  // An offset of (3, 0, 3) gives a yaw of 45 degrees.
  const float yaw = std::atan2(to.x, to.z) * platform::kRadToDeg;
  const float pitch = -std::asin(to.y / length) * platform::kRadToDeg;  // positive pitch looks down
  GetTransform().SetEuler({pitch, yaw, 0});
}

}  // namespace skidlane
