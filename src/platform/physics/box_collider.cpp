/*
 * Holds the box's size, centre, trigger flag and surface, and enters them in the physics world
 * while the component is active. Template fields are read first, then CheckFields validates them
 * and parks the material reference, and OnCreate turns that reference into a copied surface. Later
 * setters only store a value and raise a dirty flag; they make no call into the world themselves.
 */
#include "platform/physics/box_collider.h"

#include <fmt/format.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/physics/detail/physics_world_impl.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace platform {
namespace {

bool Finite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void BoxCollider::Fields(FieldSet<BoxCollider>& f) {
  f.Field("size", &BoxCollider::size_)
      .Field("center", &BoxCollider::center_)
      .Field("is_trigger", &BoxCollider::trigger_)
      .Custom("enabled",
              [](BoxCollider& collider, const nlohmann::json& value) -> std::string {
                if (!value.is_boolean())
                  return "expected a boolean, got " + detail::DescribeJson(value);
                // Goes through the setter because the enabled state is not a field of this class.
                collider.SetEnabled(value.get<bool>());
                return {};
              })
      .Custom("material",
              [](BoxCollider& collider, const nlohmann::json& value) {
                // Parsed into a local first, so a rejected value leaves the collider's surface as
                // it was.
                SurfaceMaterial material;
                std::string error = ReadSurfaceMaterial(value, material);
                if (error.empty()) {
                  collider.material_ = material;
                  collider.material_inline_ = true;
                }
                return error;
              })
      .Field("material_from", &BoxCollider::material_from_);
}

std::string BoxCollider::CheckFields() const {
  if (size_.x < 0 || size_.y < 0 || size_.z < 0)
    return fmt::format("size must not be negative (got [{}, {}, {}])", size_.x, size_.y, size_.z);
  // The flag records that a material was given, so even one equal to the default surface conflicts
  // with material_from.
  if (material_inline_ && material_from_) return "give either material or material_from, not both";
  // Checked right after the template's references resolve: hold the surface's source weakly,
  // so a material object gone before this one is created cannot leave a dangling pointer.
  material_source_ = material_from_;
  return {};
}

void BoxCollider::SetSize(const Vector3& size) {
  // The finite test is needed besides the sign tests: NaN < 0 is false, so NaN would pass them.
  if (!Finite(size) || size.x < 0 || size.y < 0 || size.z < 0) {
    Log::Warning(fmt::format("{}: BoxCollider size must be finite and not negative; ignored",
                             Object().Path()));
    return;
  }
  size_ = size;
  shape_dirty_ = true;
}

void BoxCollider::SetCenter(const Vector3& center) {
  if (!Finite(center)) {
    Log::Warning(fmt::format("{}: BoxCollider center must be finite; ignored", Object().Path()));
    return;
  }
  center_ = center;
  shape_dirty_ = true;
}

void BoxCollider::SetTrigger(bool trigger) {
  // Setting the same value must not raise the flag, which makes the collider re-enter the world.
  if (trigger == trigger_) return;
  trigger_ = trigger;
  trigger_dirty_ = true;
}

Rigidbody* BoxCollider::AttachedRigidbody() const {
  Rigidbody* body = Object().GetComponent<Rigidbody>();
  return body && body->IsActiveAndEnabled() ? body : nullptr;
}

void BoxCollider::OnCreate() {
  // If the source is already gone, material_ keeps its present value. Both references are cleared
  // afterwards, so later changes to the source do not reach this collider.
  if (const PhysicsMaterial* source = material_source_.get()) material_ = source->Surface();
  material_source_ = nullptr;
  material_from_ = nullptr;
}

void BoxCollider::OnActivate() {
  world_ = &GetEngine().System<PhysicsWorld>();
  world_->Impl().AddCollider(*this);
}

void BoxCollider::OnDeactivate() {
  if (world_) world_->Impl().RemoveCollider(*this);
}

BoxCollider::~BoxCollider() {
  // Covers destruction while a record is still held; without one there is nothing to take out.
  if (record_ && world_) world_->Impl().RemoveCollider(*this);
}

SKIDLANE_COMPONENT(BoxCollider);

}  // namespace platform
