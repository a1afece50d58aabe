// Vectors, quaternions and colours of the scene, and the Euler convention.
//
// Axes: x to the right of the launch direction, y up, z forward. Angles are degrees.
// Euler (x, y, z) composes as R = Ry * Rx * Rz: yaw, then pitch, then roll in the object's
// own frame. Positive yaw turns +z towards +x, so Euler (0, 45, 0) faces forward-right.
#pragma once

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

// RGBA, each channel 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1)
      : r(red), g(green), b(blue), a(alpha) {}
  Vector4 ToVector() const { return {r, g, b, a}; }
  static Color FromVector(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }
  bool operator==(const Color&) const = default;
};

inline constexpr float kDegToRad = 0.017453292519943295f;
inline constexpr float kRadToDeg = 57.29577951308232f;

// Rotation from Euler degrees with the scene's convention.
Quaternion EulerToQuaternion(const Vector3& euler_degrees);

// Euler degrees of a rotation, each angle in [0, 360).
Vector3 QuaternionToEuler(const Quaternion& rotation);

// One of the scene's axes (x to the right, y up, z forward); indexes a vector's components.
enum class Axis { kX = 0, kY = 1, kZ = 2 };
constexpr int Index(Axis axis) {
  return static_cast<int>(axis);
}

// Rotation of `degrees` about `axis` (normalised by the call).
Quaternion AngleAxis(float degrees, const Vector3& axis);

// Wraps an angle into [0, 360).
float WrapAngle360(float degrees);

// Signed difference to - from, in (-180, 180].
float DeltaAngle(float from, float to);

float Lerp(float a, float b, float t);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
float Clamp01(float v);

}  // namespace platform
