// Position, rotation and scale of a scene object, local to its parent and in scene space.
// Every scene object has exactly one; world values are derived from the parent chain on read.
#pragma once

#include <cstdint>

#include "platform/core/math.h"

namespace platform {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner), stamp_(NextStamp()) {}

  SceneObject& Object() const { return owner_; }

  // >> local
  const Vector3& LocalPosition() const { return local_position_; }
  void SetLocalPosition(const Vector3& position) {
    local_position_ = position;
    Touch();
  }
  const Quaternion& LocalRotation() const { return local_rotation_; }
  void SetLocalRotation(const Quaternion& rotation) {
    local_rotation_ = glm::normalize(rotation);
    Touch();
  }
  Vector3 LocalEuler() const { return QuaternionToEuler(local_rotation_); }
  void SetLocalEuler(const Vector3& euler) {
    local_rotation_ = EulerToQuaternion(euler);
    Touch();
  }
  const Vector3& LocalScale() const { return local_scale_; }
  void SetLocalScale(const Vector3& scale) {
    local_scale_ = scale;
    Touch();
  }

  // >> scene space
  Vector3 Position() const;
  void SetPosition(const Vector3& position);
  Quaternion Rotation() const;
  void SetRotation(const Quaternion& rotation);
  Vector3 Euler() const { return QuaternionToEuler(Rotation()); }
  void SetEuler(const Vector3& euler) { SetRotation(EulerToQuaternion(euler)); }
  // Product of the scales up the chain (exact without rotated, non-uniform parents).
  Vector3 LossyScale() const;

  Matrix4 LocalMatrix() const;
  Matrix4 LocalToWorld() const;
  Matrix4 WorldToLocal() const;
  Vector3 TransformPoint(const Vector3& local_point) const;
  Vector3 InverseTransformPoint(const Vector3& world_point) const;
  Vector3 TransformDirection(const Vector3& local_direction) const;
  Vector3 InverseTransformDirection(const Vector3& world_direction) const;

  Vector3 Forward() const { return Rotation() * Vector3(0, 0, 1); }
  Vector3 Right() const { return Rotation() * Vector3(1, 0, 0); }
  Vector3 Up() const { return Rotation() * Vector3(0, 1, 0); }

  // >> change stamps, so derived world poses are recomposed only when something changed
  // Rises with every local change and every change of parent; stamps only grow, within a thread.
  std::uint64_t Stamp() const { return stamp_; }
  // The highest stamp up the parent chain: unchanged means the world pose is unchanged.
  std::uint64_t ChainStamp() const;
  void Touch() { stamp_ = NextStamp(); }

 private:
  const Transform* ParentTransform() const;
  static std::uint64_t NextStamp();

  SceneObject& owner_;
  Vector3 local_position_{0};
  Quaternion local_rotation_{1, 0, 0, 0};
  Vector3 local_scale_{1};
  std::uint64_t stamp_;
};

}  // namespace platform
