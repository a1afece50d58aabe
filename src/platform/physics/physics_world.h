// The physics world of one engine (one game): Bullet underneath, stepped by the engine at the
// fixed 0.02 s step after every component's OnPhysicsStep. Components register themselves;
// game code rarely touches the world, tests and tools read it.
//
//   PhysicsWorld& world = engine.System<PhysicsWorld>();   // created on first use
//
// One step: colliders and bodies follow the changes of their objects and components, drag is
// applied, then three Bullet substeps of 1/150 s run (constant forces act in each, integrated
// exactly: half their push before the substep's move, half after), dynamic bodies write their
// poses back, and the step's contact and trigger reports go out.
// What touches is looked at after every substep, for what began in it (a solid pair touches
// while its boxes are within 5 mm, or as soon as the substep's solver pushed it apart), and
// once more at the poses the step ended with, for what ended and what began last. So a touch
// that begins and ends between two steps' ends is reported in its step all the same: a begin
// and then an end, or an enter, a stay and an exit.
// Reports go out look by look, in the order things happened; within one look: contact ends,
// contact begins, trigger exits, trigger enters (each in a stable order: by collider creation).
// Trigger stays come last, one for every pair inside at the step's end (the step of the enter
// included); a pair entered and left within the step gets its one stay just before its exit.
// Ends caused by a collider leaving the world (disabled, its object deactivated or destroyed)
// come first in the next reports, or in the same step when a report's hook caused them; an
// object marked for destruction leaves at the next step. An end whose other object is already
// freed is not sent.
// Nothing here is process-wide: any number of worlds can run side by side in threads.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <span>

#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace platform {

class BoxCollider;
class ConstantForce;
class Rigidbody;
namespace detail {
class PhysicsWorldImpl;
}

// A push of the solver within one substep: a solid pair (a created first) whose contact points
// got a non-zero impulse, summed over them.
struct SubstepPush {
  const BoxCollider* a = nullptr;
  const BoxCollider* b = nullptr;
  float impulse = 0;
};

class PhysicsWorld : public EngineSystem {
 public:
  static constexpr int kSubsteps = 3;
  static constexpr float kGravity = -9.81f;  // scene units per second squared, along y

  explicit PhysicsWorld(Engine& engine);
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;
  ~PhysicsWorld() override;

  void PhysicsStep(float step_seconds) override;

  // Side contacts of a dynamic body with an unmoving box that rises less than 1 cm above the
  // surface the body rests on (the next box of a ground made of several) are dropped, so bodies
  // slide over the seams without a bump. On by default; off only to compare.
  void SetSmoothInternalEdges(bool smooth);
  bool SmoothInternalEdges() const;

  // >> inspection, for tests and tools
  std::size_t BodyCount() const;
  std::size_t ColliderCount() const;
  // Collider pairs touching or overlapping after the last step.
  std::size_t TouchingPairCount() const;
  // Where the world holds a collider's box now (scene space); false when it is not in the world.
  bool ColliderPose(const BoxCollider& collider, Vector3* center, Quaternion* rotation) const;
  // Whether the world counts the two colliders as touching (what its reports have told so far).
  bool Touching(const BoxCollider& a, const BoxCollider& b) const;
  // Called after each substep's solve, before the substep's contacts count, with every pair
  // pushed in it (`substep` from 0). Only while set does the world look for pushes.
  using PushInspector = std::function<void(int substep, std::span<const SubstepPush> pushes)>;
  void SetPushInspector(PushInspector inspector);

 private:
  friend class BoxCollider;
  friend class ConstantForce;
  friend class Rigidbody;
  detail::PhysicsWorldImpl& Impl() { return *impl_; }

  std::unique_ptr<detail::PhysicsWorldImpl> impl_;
};

}  // namespace platform
