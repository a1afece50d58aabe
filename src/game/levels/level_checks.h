#pragma once

#include <string>

namespace platform {
class SceneObject;
}

namespace skidlane {

// Checks shared by the level components' CheckFields.

// True when the object carries a BoxCollider marked as a trigger.
bool HasTriggerCollider(const platform::SceneObject& object);

}  // namespace skidlane
