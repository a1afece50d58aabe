#include "game/levels/level_checks.h"

#include "platform/core/scene_object.h"
#include "platform/physics/physics.h"

namespace skidlane {

bool HasTriggerCollider(const platform::SceneObject& object) {
  for (const platform::BoxCollider* box : object.GetComponents<platform::BoxCollider>())
    if (box->IsTrigger()) return true;
  return false;
}

}  // namespace skidlane
