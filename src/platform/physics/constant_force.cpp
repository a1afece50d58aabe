/*
 * Stores two force vectors and registers itself with the physics world from activation to
 * deactivation. No force is applied here: the world's implementation is a friend and can read the
 * fields directly, so the setters need no dirty flag.
 */
#include "platform/physics/constant_force.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/physics/detail/physics_world_impl.h"
#include "platform/physics/physics_world.h"

namespace platform {
namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void ConstantForce::Fields(FieldSet<ConstantForce>& f) {
  f.Field("force", &ConstantForce::force_).Field("relative_force", &ConstantForce::relative_force_);
}

std::string ConstantForce::CheckFields() const { return {}; }

void ConstantForce::SetForce(const Vector3& force) {
  // One NaN or infinite component rejects the whole vector, and the previous force stays in
  // effect.
  if (!Finite(force)) {
    Log::Warning(fmt::format("{}: ConstantForce force must be finite; ignored", Object().Path()));
    return;
  }
  force_ = force;
}

void ConstantForce::SetRelativeForce(const Vector3& force) {
  if (!Finite(force)) {
    Log::Warning(fmt::format("{}: ConstantForce relative force must be finite; ignored", Object().Path()));
    return;
  }
  relative_force_ = force;
}

void ConstantForce::OnActivate() {
  world_ = &GetEngine().System<PhysicsWorld>();
  world_->Impl().AddForce(*this);
  registered_ = true;
}

void ConstantForce::OnDeactivate() {
  // The flag guards world_, which is null until the first activation. Clearing it afterwards keeps
  // the destructor from removing the force a second time.
  if (registered_) world_->Impl().RemoveForce(*this);
  registered_ = false;
}

ConstantForce::~ConstantForce() {
  if (registered_) world_->Impl().RemoveForce(*this);
}

SKIDLANE_COMPONENT(ConstantForce);

}  // namespace platform
