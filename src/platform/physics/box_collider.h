// A box-shaped collider. With a Rigidbody on the same object it is part of that body's shape;
// without one it is a static collider that follows its object's transform every physics step
// (a level moved by a tween carries its borders, slots and obstacles).
//
//   auto& box = wall.AddComponent<BoxCollider>();
//   box.SetSize({10, 1, 0.5f});
//   box.SetEnabled(false);     // leaves the physics world; its contacts end (end reports follow)
//
// Template ("type": "BoxCollider"), every field optional:
//   "size": [1,1,1]        edge lengths in the object's local units (scaled by the object), >= 0
//   "center": [0,0,0]      box centre in the object's local frame
//   "is_trigger": false    true: reports overlaps (enter, stay every step, exit), never pushes
//   "enabled": true
//   "material": {...} or "material_from": "path"   the surface (see physics_material.h)
//
// Contacts and overlaps are reported to every component of both objects (core/contact.h).
// Solid contacts need a dynamic body on one side; trigger overlaps need a body (dynamic or
// kinematic) on one side, on the collider's object or an ancestor. Colliders under the same
// body never touch each other. A collider on a descendant of a body's object (a car's gust
// trigger on a child) is not part of the body's shape: it follows its own object, one step
// behind the body.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/template.h"
#include "platform/physics/physics_material.h"

namespace platform {

class PhysicsWorld;
class Rigidbody;
namespace detail {
class PhysicsWorldImpl;
struct ColliderRecord;
}  // namespace detail

class BoxCollider : public Component {
 public:
  static void Fields(FieldSet<BoxCollider>& f);
  std::string CheckFields() const override;

  const Vector3& Size() const { return size_; }
  // Negative or non-finite sizes are ignored with a warning.
  void SetSize(const Vector3& size);
  const Vector3& Center() const { return center_; }
  void SetCenter(const Vector3& center);
  bool IsTrigger() const { return trigger_; }
  void SetTrigger(bool trigger);

  // The collider's own surface; a body's material, when set, replaces it.
  const SurfaceMaterial& Material() const { return material_; }
  void SetMaterial(const SurfaceMaterial& material) { material_ = material; }
  void SetMaterial(const PhysicsMaterial& material) { material_ = material.Surface(); }

  // The body this collider belongs to: the Rigidbody on its object, if active.
  Rigidbody* AttachedRigidbody() const;

  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;
  ~BoxCollider() override;

 private:
  friend class detail::PhysicsWorldImpl;
  friend class PhysicsWorld;

  Vector3 size_{1};
  Vector3 center_{0};
  bool trigger_ = false;
  SurfaceMaterial material_;
  bool material_inline_ = false;
  PhysicsMaterial* material_from_ = nullptr;  // template reference, copied in OnCreate

  bool shape_dirty_ = false;    // size or centre changed
  bool trigger_dirty_ = false;  // trigger flag changed: the collider re-enters the world
  PhysicsWorld* world_ = nullptr;
  detail::ColliderRecord* record_ = nullptr;
};

}  // namespace platform
