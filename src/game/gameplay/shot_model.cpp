#include "game/gameplay/shot_model.h"

#include <cmath>

namespace skidlane {

using platform::Vector3;

namespace {
constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;
constexpr float kSpeedUpGain = 10;         // launch acceleration per unit of launch velocity
constexpr float kSpeedUpDistance = 0.05f;  // distance covered while speeding up, per unit
constexpr float kSlowDownGain = 2.725f;    // sideways braking per unit of sideways speed
constexpr float kSharpAim = 30;            // degrees; sharper shots brake until drift speed
constexpr float kGentleSlowDownTime = 2;   // seconds of braking for gentler shots
constexpr float kAimDegreesAcross = 150;   // aim swept by a drag across the whole screen
constexpr float kAimMargin = 0.2f;         // share of the screen at each side that aims no further
constexpr int kLookCountBase = 20;         // preview dots for aims up to kLookCountFrom degrees
constexpr float kLookCountFrom = 25;
constexpr float kSpinSecondsPerDegree = 0.012f;
constexpr float kSpinSecondsBase = 0.46f;
}  // namespace

float DriftSpinFor(float a) {
  if (a > 40) return -90 - a * a / 40 * 2.5f;
  if (a > 36) return -90 - a * a / 36 * 2.1f;
  if (a > 33) return -90 - 1.8f * a;
  if (a > 0) return -90 - 1.2f * a;
  if (a >= -33) return 90 - 1.2f * a;
  if (a >= -36) return 90 - 1.8f * a;
  if (a >= -40) return 90 + a * a / 36 * 2.1f;
  return 90 + a * a / 40 * 2.5f;
}

float ClampAimX(float x, float width) {
  const float left = kAimMargin * width, right = (1 - kAimMargin) * width;
  if (x < left) x = left;
  if (x > right) x = right;
  return x;
}

float AimAngleAt(float x, float width) {
  return ClampAimX(x, width) * kAimDegreesAcross / width - kAimDegreesAcross / 2;
}

ShotModel ShotModelFor(float a) {
  ShotModel s;
  s.currentAngle = a;
  const float t = std::tan(a * kDegToRad);
  s.currentVx = t * ShotModel::defaultV;
  s.ShootVel = Vector3(s.currentVx, 0, ShotModel::defaultV);
  s.SpeedUpAcc = s.ShootVel * kSpeedUpGain;
  s.SpeedUpDis = s.ShootVel * kSpeedUpDistance;
  if (std::abs(a) > kSharpAim) {
    s.currentAx = t * s.currentVx * kSlowDownGain;
    s.CurrentSlowDownTime = (std::abs(s.currentVx) + ShotModel::defaultDriftV) / s.currentAx;
  } else {
    s.currentAx = std::abs(s.currentVx) * kSlowDownGain * ShotModel::tan30;
    s.CurrentSlowDownTime = kGentleSlowDownTime;
  }
  s.currentAz = -(s.currentAx * ShotModel::tan18);
  // The sideways braking always points against the launch's sideways velocity.
  const float side = a >= 0 ? -1.0f : 1.0f;
  s.SlowDownAcc = Vector3(side * s.currentAx, 0, s.currentAz);
  const float T = s.CurrentSlowDownTime;
  s.DriftMaxVel = s.ShootVel + s.SlowDownAcc * T;
  s.driftMaxDis = s.ShootVel * T + s.SlowDownAcc * 0.5f * T * T;
  s.SecondAcc = Vector3(0, 0, s.currentAz);
  s.driftSpin = DriftSpinFor(a);
  s.spinSeconds = std::abs(a) * kSpinSecondsPerDegree + kSpinSecondsBase;
  return s;
}

Vector3 ShotModel::GetShootPosByTime(float d) const {
  const float T = CurrentSlowDownTime;
  if (d <= kSpeedUpTime) return SpeedUpAcc * 0.5f * d * d;
  if (d <= kSpeedUpTime + T) {
    const float u = d - kSpeedUpTime;
    return SpeedUpDis + ShootVel * u + SlowDownAcc * 0.5f * u * u;
  }
  const float w = d - (T + kSpeedUpTime);
  return SpeedUpDis + driftMaxDis + DriftMaxVel * w + SecondAcc * 0.5f * w * w;
}

float ShotModel::getShootLookAtByTime(float d) const {
  const float T = CurrentSlowDownTime;
  Vector3 v;
  if (d > kSpeedUpTime + T) {
    v = DriftMaxVel + SecondAcc * (d - (T + kSpeedUpTime));
  } else {
    // The speed-up phase faces the launch velocity, not the growing speed.
    v = ShootVel;
    if (d > kSpeedUpTime) v += SlowDownAcc * (d - kSpeedUpTime);
  }
  const float speed = glm::length(v);
  if (speed <= 0) return 0;  // a resting model has no heading; face forward
  return std::asin(glm::clamp(v.x / speed, -1.0f, 1.0f)) * kRadToDeg;
}

int ShotModel::getLookCnt() const {
  const float A = std::abs(currentAngle);
  if (A <= kLookCountFrom) return kLookCountBase;
  return kLookCountBase + static_cast<int>(A - kLookCountFrom) / 2;
}

ShotModel::Dot ShotModel::PreviewDot(int index) const {
  const float d = static_cast<float>(index) * kDotInterval;
  return {GetShootPosByTime(d), getShootLookAtByTime(d)};
}

}  // namespace skidlane
