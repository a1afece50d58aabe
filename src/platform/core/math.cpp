#include "platform/core/math.h"

#include <cmath>

namespace platform {

Quaternion EulerToQuaternion(const Vector3& e) {
  const Quaternion yaw = glm::angleAxis(e.y * kDegToRad, Vector3(0, 1, 0));
  const Quaternion pitch = glm::angleAxis(e.x * kDegToRad, Vector3(1, 0, 0));
  const Quaternion roll = glm::angleAxis(e.z * kDegToRad, Vector3(0, 0, 1));
  return yaw * pitch * roll;
}

Vector3 QuaternionToEuler(const Quaternion& q_in) {
  const Quaternion q = glm::normalize(q_in);
  // R = Ry Rx Rz; m[col][row] in glm.
  const glm::mat3 m = glm::mat3_cast(q);
  const float sin_pitch = -m[2][1];  // -R(1,2)
  float pitch, yaw, roll;
  if (std::abs(sin_pitch) < 0.99999f) {
    pitch = std::asin(sin_pitch);
    yaw = std::atan2(m[2][0], m[2][2]);   // R(0,2), R(2,2)
    roll = std::atan2(m[0][1], m[1][1]);  // R(1,0), R(1,1)
  } else {
    // Gimbal lock: fold the roll into the yaw.
    pitch = sin_pitch > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    yaw = std::atan2(-m[0][2], m[0][0]);
    roll = 0;
  }
  return {WrapAngle360(pitch * kRadToDeg), WrapAngle360(yaw * kRadToDeg),
          WrapAngle360(roll * kRadToDeg)};
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
  return glm::angleAxis(degrees * kDegToRad, glm::normalize(axis));
}

float WrapAngle360(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0) wrapped += 360.0f;
  // fmod of a tiny negative can round up to exactly 360.
  if (wrapped >= 360.0f) wrapped = 0;
  // Snap values a hair below a whole degree back, so 359.99997 reads as 0.
  if (360.0f - wrapped < 1e-4f) wrapped = 0;
  return wrapped;
}

float DeltaAngle(float from, float to) {
  float delta = std::fmod(to - from, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  if (delta <= -180.0f) delta += 360.0f;
  return delta;
}

float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
  return a + (b - a) * t;
}
float Clamp01(float v) {
  return v < 0 ? 0 : (v > 1 ? 1 : v);
}

}  // namespace platform
