// What the physics world reports to components. Delivered to every component of both objects.
#pragma once

#include <vector>

#include "platform/core/math.h"

namespace platform {

class SceneObject;
class Component;

struct ContactPoint {
  Vector3 point;   // scene space
  Vector3 normal;  // scene space, pointing from the other object towards this one
  float separation = 0;  // negative while penetrating
};

struct Contact {
  SceneObject* other = nullptr;     // the object touched
  Component* other_collider = nullptr;  // its collider component
  Component* collider = nullptr;        // this object's collider in the touch
  std::vector<ContactPoint> points;     // first point first; empty in contact-end reports
  Vector3 relative_velocity{0};
};

struct TriggerContact {
  SceneObject* other = nullptr;         // the object inside (or holding) the trigger
  Component* other_collider = nullptr;
  Component* collider = nullptr;        // this object's collider
};

}  // namespace platform
