// What the physics world reports to components. Delivered to every active, enabled component of
// both objects after each physics step; the pointers are valid during the call only.
#pragma once

#include <vector>

#include "platform/core/math.h"

namespace platform {

class SceneObject;
class Component;

struct ContactPoint {
  Vector3 point;         // scene space
  Vector3 normal;        // scene space, pointing from the other object towards this one
  float separation = 0;  // negative while penetrating
};

struct Contact {
  SceneObject* other = nullptr;         // the object touched
  Component* other_collider = nullptr;  // its collider component
  Component* collider = nullptr;        // this object's collider in the touch
  std::vector<ContactPoint> points;     // deepest point first; empty in contact-end reports
  // This body's velocity minus the other's before the substep the touch began in (before the
  // step's drag in its first substep).
  Vector3 relative_velocity{0};
};

struct TriggerContact {
  SceneObject* other = nullptr;  // the object inside (or holding) the trigger
  Component* other_collider = nullptr;
  Component* collider = nullptr;  // this object's collider
};

}  // namespace platform
