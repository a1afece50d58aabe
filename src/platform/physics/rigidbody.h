// A physics body: makes its object move under gravity, forces and contacts, or (kinematic)
// follow its object's transform. Its shape is the solid BoxColliders on the same object.
//
//   auto& body = car.AddComponent<Rigidbody>();
//   body.SetKinematic(false);
//   body.SetMass(5);
//   body.SetVelocity({0, 0, 40});      // takes effect in the next physics step
//
// Template ("type": "Rigidbody"), every field optional:
//   "mass": 1              kilograms, > 0 on a dynamic body
//   "drag": 0              each step v <- v / (1 + drag * 0.02)
//   "angular_drag": 0.05   the same rule for the angular velocity
//   "is_kinematic": false  true: the body follows its object and is not moved by physics
//   "use_gravity": true    gravity is (0, -9.81, 0)
//   "velocity": [0,0,0]    scene units per second, scene space
//   "angular_velocity": [0,0,0]  degrees per second about the scene axes
//   "material": {...} or "material_from": "path"  replaces the surface of the body's colliders
//                                                  (see physics_material.h)
//
// Every setter takes effect in the next physics step; getters return the value just set, and
// after each step the velocities the physics produced.
//
// Dynamic bodies write their pose back to their object after every step. When the scene moves
// the object (a parent moved, or the transform was set), the body is teleported there and keeps
// its velocity, so a parked car rides along with a sliding level. Fast small bodies use
// continuous collision detection. Kinematic bodies jump to their object's pose before each step
// and have no velocity of their own (they push by position, nothing is swept on the way).
// Switching to kinematic clears the velocities; a kinematic body starts moving again, when made
// dynamic, with the velocities set since (zero otherwise). One Rigidbody per object.
#pragma once

#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/template.h"
#include "platform/physics/physics_material.h"

namespace platform {

class PhysicsWorld;
namespace detail {
class PhysicsWorldImpl;
struct BodyRecord;
}  // namespace detail

class Rigidbody : public Component {
 public:
  static void Fields(FieldSet<Rigidbody>& f);
  std::string CheckFields() const override;

  float Mass() const { return mass_; }
  // Ignored (with a warning) unless finite and greater than 0.
  void SetMass(float kilograms);
  float Drag() const { return drag_; }
  void SetDrag(float drag);
  float AngularDrag() const { return angular_drag_; }
  void SetAngularDrag(float drag);
  bool IsKinematic() const { return kinematic_; }
  void SetKinematic(bool kinematic);
  bool UseGravity() const { return use_gravity_; }
  void SetUseGravity(bool use_gravity);

  // Scene units per second, scene space.
  const Vector3& Velocity() const { return velocity_; }
  void SetVelocity(const Vector3& velocity);
  // Degrees per second about the scene axes.
  const Vector3& AngularVelocity() const { return angular_velocity_; }
  void SetAngularVelocity(const Vector3& degrees_per_second);
  // A force in scene space (newtons) acting through the centre during the next step only.
  void AddForce(const Vector3& force);
  // Stops a resting body dead and lets it sleep from the next step: Bullet no longer moves or
  // solves it, and it costs nothing per step. The scene carrying it (a parent moving) keeps it
  // asleep; a touch of an awake body, a force or a change made here wakes it.
  void Sleep();

  // The surface of every collider of this body; unset: each collider keeps its own.
  const std::optional<SurfaceMaterial>& Material() const { return material_; }
  void SetMaterial(const SurfaceMaterial& material) { material_ = material; }
  void SetMaterial(const PhysicsMaterial& material) { material_ = material.Surface(); }
  void ClearMaterial() { material_.reset(); }

  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;
  ~Rigidbody() override;

 private:
  friend class detail::PhysicsWorldImpl;

  enum Dirty : unsigned {
    kDirtyVelocity = 1,
    kDirtyAngularVelocity = 2,
    kDirtyMass = 4,
    kDirtyKinematic = 8,
    kDirtyGravity = 16,
    kDirtySleep = 32,
  };
  bool ValidInput(const Vector3& v, const char* what) const;

  float mass_ = 1;
  float drag_ = 0;
  float angular_drag_ = 0.05f;
  bool kinematic_ = false;
  bool use_gravity_ = true;
  Vector3 velocity_{0};
  Vector3 angular_velocity_{0};
  Vector3 pending_force_{0};
  std::optional<SurfaceMaterial> material_;
  bool material_inline_ = false;
  PhysicsMaterial* material_from_ = nullptr;      // template reference, resolved after the build
  mutable Ref<PhysicsMaterial> material_source_;  // taken while the build is checked

  unsigned dirty_ = 0;
  PhysicsWorld* world_ = nullptr;
  detail::BodyRecord* record_ = nullptr;
};

}  // namespace platform
