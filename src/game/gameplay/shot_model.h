#pragma once

// The shot as a value: everything a shot at one aim angle does, worked out once by a pure
// function of the angle. The aim preview draws its dots from it, the car drives its phases
// with it, and the solver and the tests read the same numbers.
//
//   const ShotModel shot = ShotModelFor(20);   // degrees, positive aims right (+x)
//   shot.GetShootPosByTime(0.5f);              // where the model car is 0.5 s after release
//   for (int i = 0; i < shot.getLookCnt(); ++i) shot.PreviewDot(i);
//
// Vectors are scene axes (x right of the launch, y up, z along the road), units per second or
// per second squared; their y is always 0. Times are seconds after the release.

#include "platform/core/math.h"

namespace skidlane {

struct ShotModel {
  // >> the model's fixed times
  static constexpr float kSpeedUpTime = 0.1f;   // from rest to the launch velocity
  static constexpr float kDotInterval = 0.04f;  // model time between two preview dots
  static constexpr float kSpinDelay = 0.07f;    // from the end of the speed-up to the spin
  // >> tuning
  static constexpr float defaultV = 40;       // launch speed along the road
  static constexpr float defaultDriftV = 32;  // sideways speed that sharp shots brake through to
  // tan 17.5 degrees, despite the name: forward braking per unit of sideways braking.
  static constexpr float tan18 = 0.3152988f;
  static constexpr float tan30 = 0.57735026f;

  float currentAngle = 0;            // the aim angle it was computed from, -45 to +45 degrees
  float currentVx = 0;               // sideways launch speed
  float currentAx = 0;               // magnitude of the sideways braking in the slow-down phase
  float currentAz = 0;               // forward acceleration after the speed-up (negative or zero)
  platform::Vector3 ShootVel{0};     // launch velocity, reached at the end of the speed-up
  platform::Vector3 SpeedUpAcc{0};   // acceleration of the speed-up phase
  platform::Vector3 SpeedUpDis{0};   // displacement of the speed-up phase
  platform::Vector3 SlowDownAcc{0};  // acceleration of the slow-down phase
  float CurrentSlowDownTime = 0;     // length of the slow-down phase
  platform::Vector3 driftMaxDis{0};  // displacement of the slow-down phase
  platform::Vector3 DriftMaxVel{0};  // velocity at the end of the slow-down phase
  platform::Vector3 SecondAcc{0};    // acceleration of the run-out phase
  float driftSpin = 0;               // degrees the car turns about its up axis during the drift
  float spinSeconds = 0;             // how long that turn takes, after kSpinDelay

  // Displacement from the start point `duration` seconds after the release.
  platform::Vector3 GetShootPosByTime(float duration) const;
  // Heading of the motion at `duration`, degrees from +z towards +x, within -90..90.
  float getShootLookAtByTime(float duration) const;
  // Preview dots for this aim: 20 up to 25 degrees, then one more per 2 degrees, 30 at 45.
  int getLookCnt() const;

  struct Dot {
    platform::Vector3 pos{0};
    float lookAt = 0;
  };
  // Preview dot `index`: the model at index * kDotInterval.
  Dot PreviewDot(int index) const;
};

// The shot at aim angle `angle` (degrees). Pure: the same angle gives the same bits.
ShotModel ShotModelFor(float angle);

// The drift spin for an aim angle, degrees about the car's up axis (negative aims mirror it).
float DriftSpinFor(float angle);

// The aim angle a pointer at `x` pixels gives on a screen `width` pixels wide, once `x` is
// clamped to the middle 60 % of the width.
float AimAngleAt(float x, float width);
// The pointer x clamped to where it aims: 20 % to 80 % of the width.
float ClampAimX(float x, float width);

}  // namespace skidlane
