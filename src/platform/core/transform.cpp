/*
 * Implements the scene-space side of a transform. Only local position, rotation and scale are
 * stored, and world values are worked out by walking the owner's parents on each read. World
 * setters run the same walk backwards to find the local value that gives the requested pose, then
 * stamp the change. Stamps come from one rising counter per thread, so a cached world pose can be
 * checked by comparing a single number.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/core/scene_object.h"

namespace platform {

std::uint64_t Transform::NextStamp() {
  // Objects of one engine live on its thread, so stamps are compared within one thread only.
  thread_local std::uint64_t last = 0;
  return ++last;
}

// Taking the maximum is enough because a new stamp is higher than all earlier ones on the thread.
// With stamps 3, 7 and 5 up the chain the result is 7; touching any of the three then gives 8 or
// more.
std::uint64_t Transform::ChainStamp() const {
  std::uint64_t highest = stamp_;
  for (const SceneObject* parent = owner_.Parent(); parent; parent = parent->Parent())
    highest = std::max(highest, parent->GetTransform().stamp_);
  return highest;
}

const Transform* Transform::ParentTransform() const {
  const SceneObject* parent = owner_.Parent();
  return parent ? &parent->GetTransform() : nullptr;
}

// Positions go up and down the chain one parent at a time (scale, rotate, move), which is the
// same mapping as the parents' matrices without building or inverting any.
Vector3 Transform::Position() const {
  Vector3 p = local_position_;
  for (const SceneObject* parent = owner_.Parent(); parent; parent = parent->Parent()) {
    const Transform& t = parent->GetTransform();
    // The comparison is exact on purpose: a parent that is even slightly rotated or scaled must
    // take the full path below.
    if (t.local_rotation_ == Quaternion(1, 0, 0, 0) && t.local_scale_ == Vector3(1))
      p = t.local_position_ + p;  // a holder that only moves, as most are
    else
      p = t.local_position_ + t.local_rotation_ * (t.local_scale_ * p);
  }
  return p;
}

void Transform::SetPosition(const Vector3& position) {
  // Up to 16 ancestors fit on the stack; the vector is filled just for deeper chains.
  constexpr std::size_t kShallow = 16;
  const Transform* chain[kShallow];
  std::vector<const Transform*> deep;
  std::size_t depth = 0;
  for (const SceneObject* parent = owner_.Parent(); parent; parent = parent->Parent()) {
    if (depth < kShallow)
      chain[depth] = &parent->GetTransform();
    else
      deep.push_back(&parent->GetTransform());
    ++depth;
  }
  Vector3 p = position;
  // The chain was gathered nearest parent first, so it is undone from its far end. A parent at x =
  // 10 with scale 2 turns world x = 14 into local x = 2. Parent scales must not be zero, since
  // they divide.
  for (std::size_t i = depth; i-- > 0;) {  // from the root down
    const Transform& t = i < kShallow ? *chain[i] : *deep[i - kShallow];
    p = (glm::inverse(t.local_rotation_) * (p - t.local_position_)) / t.local_scale_;
  }
  local_position_ = p;
  Touch();
}

Quaternion Transform::Rotation() const {
  const Transform* parent = ParentTransform();
  return parent ? parent->Rotation() * local_rotation_ : local_rotation_;
}

void Transform::SetRotation(const Quaternion& rotation) {
  const Transform* parent = ParentTransform();
  // Normalizing keeps rounding errors from building up in the stored rotation when it is read and
  // written back repeatedly.
  local_rotation_ = glm::normalize(parent ? glm::inverse(parent->Rotation()) * rotation : rotation);
  Touch();
}

Vector3 Transform::LossyScale() const {
  const Transform* parent = ParentTransform();
  return parent ? parent->LossyScale() * local_scale_ : local_scale_;
}

// Applied to a point, this scales first, then rotates, then moves, matching the steps in
// Position().
Matrix4 Transform::LocalMatrix() const {
  Matrix4 m = glm::translate(Matrix4(1), local_position_);
  m *= glm::mat4_cast(local_rotation_);
  return glm::scale(m, local_scale_);
}

Matrix4 Transform::LocalToWorld() const {
  const Transform* parent = ParentTransform();
  return parent ? parent->LocalToWorld() * LocalMatrix() : LocalMatrix();
}

Matrix4 Transform::WorldToLocal() const {
  return glm::inverse(LocalToWorld());
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
  return Vector3(LocalToWorld() * Vector4(p, 1));
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  return Vector3(WorldToLocal() * Vector4(p, 1));
}

// Uses rotation alone, so a direction keeps its length whatever the position and scale of the
// chain.
Vector3 Transform::TransformDirection(const Vector3& d) const {
  return Rotation() * d;
}

Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
  return glm::inverse(Rotation()) * d;
}

}  // namespace platform
