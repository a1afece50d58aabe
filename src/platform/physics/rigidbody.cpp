#include "platform/physics/rigidbody.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/detail/physics_world_impl.h"
#include "platform/physics/physics_world.h"

namespace platform {

void Rigidbody::Fields(FieldSet<Rigidbody>& f) {
  f.Field("mass", &Rigidbody::mass_)
      .Field("drag", &Rigidbody::drag_)
      .Field("angular_drag", &Rigidbody::angular_drag_)
      .Field("is_kinematic", &Rigidbody::kinematic_)
      .Field("use_gravity", &Rigidbody::use_gravity_)
      .Field("velocity", &Rigidbody::velocity_)
      .Field("angular_velocity", &Rigidbody::angular_velocity_)
      .Custom("material",
              [](Rigidbody& body, const nlohmann::json& value) {
                SurfaceMaterial material;
                std::string error = ReadSurfaceMaterial(value, material);
                if (error.empty()) {
                  body.material_ = material;
                  body.material_inline_ = true;
                }
                return error;
              })
      .Field("material_from", &Rigidbody::material_from_);
}

std::string Rigidbody::CheckFields() const {
  if (!kinematic_ && !(mass_ > 0))
    return fmt::format("mass must be greater than 0 on a dynamic body (got {})", mass_);
  if (drag_ < 0) return fmt::format("drag must not be negative (got {})", drag_);
  if (angular_drag_ < 0)
    return fmt::format("angular_drag must not be negative (got {})", angular_drag_);
  if (material_inline_ && material_from_) return "give either material or material_from, not both";
  // Checked right after the template's references resolve: hold the surface's source weakly,
  // so a material object gone before this one is created cannot leave a dangling pointer.
  material_source_ = material_from_;
  return {};
}

bool Rigidbody::ValidInput(const Vector3& v, const char* what) const {
  if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) return true;
  Log::Warning(fmt::format("{}: Rigidbody {} must be finite; ignored", Object().Path(), what));
  return false;
}

void Rigidbody::SetMass(float kilograms) {
  if (!std::isfinite(kilograms) || kilograms <= 0) {
    Log::Warning(fmt::format("{}: Rigidbody mass must be greater than 0 (got {}); kept {}",
                             Object().Path(), kilograms, mass_));
    return;
  }
  mass_ = kilograms;
  dirty_ |= kDirtyMass;
}

void Rigidbody::SetDrag(float drag) {
  if (!std::isfinite(drag) || drag < 0) {
    Log::Warning(
        fmt::format("{}: Rigidbody drag must not be negative (got {})", Object().Path(), drag));
    return;
  }
  drag_ = drag;
}

void Rigidbody::SetAngularDrag(float drag) {
  if (!std::isfinite(drag) || drag < 0) {
    Log::Warning(fmt::format("{}: Rigidbody angular drag must not be negative (got {})",
                             Object().Path(), drag));
    return;
  }
  angular_drag_ = drag;
}

void Rigidbody::SetKinematic(bool kinematic) {
  if (kinematic == kinematic_) return;
  kinematic_ = kinematic;
  dirty_ |= kDirtyKinematic;
  if (kinematic) {
    velocity_ = Vector3(0);
    angular_velocity_ = Vector3(0);
  }
}

void Rigidbody::SetUseGravity(bool use_gravity) {
  use_gravity_ = use_gravity;
  dirty_ |= kDirtyGravity;
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
  if (!ValidInput(velocity, "velocity")) return;
  velocity_ = velocity;
  dirty_ |= kDirtyVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& degrees_per_second) {
  if (!ValidInput(degrees_per_second, "angular velocity")) return;
  angular_velocity_ = degrees_per_second;
  dirty_ |= kDirtyAngularVelocity;
}

void Rigidbody::Sleep() {
  if (kinematic_) return;
  velocity_ = Vector3(0);
  angular_velocity_ = Vector3(0);
  dirty_ |= kDirtySleep;
}

void Rigidbody::AddForce(const Vector3& force) {
  if (ValidInput(force, "force")) pending_force_ += force;
}

void Rigidbody::OnCreate() {
  if (const PhysicsMaterial* source = material_source_.get()) material_ = source->Surface();
  material_source_ = nullptr;
  material_from_ = nullptr;
}

void Rigidbody::OnActivate() {
  world_ = &GetEngine().System<PhysicsWorld>();
  world_->Impl().AddBody(*this);
}

void Rigidbody::OnDeactivate() {
  if (world_) world_->Impl().RemoveBody(*this);
}

Rigidbody::~Rigidbody() {
  if (record_ && world_) world_->Impl().RemoveBody(*this);
}

SKIDLANE_COMPONENT(Rigidbody);

}  // namespace platform
