// A force applied to the dynamic Rigidbody on the same object in every physics step, until
// changed: one part in scene space and one in the object's own axes (which turns with it).
//
//   auto& push = car.AddComponent<ConstantForce>();
//   push.SetForce({0, 0, 5 * 400.0f});   // newtons: mass 5 accelerating at 400 units/s^2
//
// Template ("type": "ConstantForce"):
//   "force": [0,0,0]           newtons, scene space
//   "relative_force": [0,0,0]  newtons, the object's local axes
// Changes take effect in the next physics step. Nothing happens without a dynamic body.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/template.h"

namespace platform {

class PhysicsWorld;
namespace detail {
class PhysicsWorldImpl;
}

class ConstantForce : public Component {
 public:
  static void Fields(FieldSet<ConstantForce>& f);
  std::string CheckFields() const override;

  const Vector3& Force() const { return force_; }
  // Non-finite values are ignored with a warning.
  void SetForce(const Vector3& force);
  const Vector3& RelativeForce() const { return relative_force_; }
  void SetRelativeForce(const Vector3& force);

  void OnActivate() override;
  void OnDeactivate() override;
  ~ConstantForce() override;

 private:
  friend class detail::PhysicsWorldImpl;

  Vector3 force_{0};
  Vector3 relative_force_{0};
  PhysicsWorld* world_ = nullptr;
  bool registered_ = false;
};

}  // namespace platform
