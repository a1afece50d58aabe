#pragma once

#include "platform/core/component.h"

namespace skidlane {

// Where a kind of touched thing stands among the car's contact tests. The car makes them in
// this order on the touched object, and each that matches runs (a thing may carry several).
// kGround is the car's own test, by the object's name; no component answers to it.
enum class CarContactOrder {
  kCrash,         // static obstacles, borders, other cars, trains
  kMovingCar,     // a driving car: it stops
  kSlidingBlock,  // a sliding block: it stops
  kCirclingCar,   // a car circling a pivot: the pivot stops
  kRamp,          // a jump boost when the car is on the ground
  kGround,        // landing (by name "Ground")
  kPedestrian,    // the pedestrian falls
};

// What the first touch of a solid thing does to the drifting car.
enum class CarContactEffect {
  kFail,  // the shot ends: the car stops and the level fails
  kJump,  // the car is boosted into a jump, if it is not airborne already
};

// A thing the car reacts to on contact. Obstacles derive from this and say what a contact
// does; the car needs to know no obstacle type, and a new obstacle needs no edit of the car.
class CarContact : public platform::Component {
 public:
  virtual CarContactOrder ContactOrder() const = 0;
  virtual CarContactEffect ContactEffect() const { return CarContactEffect::kFail; }
  // The thing's own side of a failing contact (a car stops, a pedestrian falls). Runs after the
  // car stopped drifting and before the level fails.
  virtual void OnCarCrash() {}
  // Whether leaving this thing while on the ground makes the car airborne (a ramp's edge).
  virtual bool LaunchesOnLeave() const { return false; }
};

// The player's car as the level's things see it: slots take it in, gusts ask whether it drifts.
class LevelCar : public CarContact {
 public:
  virtual bool IsDrifting() const = 0;
};

}  // namespace skidlane
