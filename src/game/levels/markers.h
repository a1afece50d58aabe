#pragma once

#include "game/levels/car_contact.h"
#include "platform/core/component.h"

namespace skidlane {

// Markers without behaviour of their own: they tell the car what touching their object does.

// A static obstacle ("Intract": interact, misspelt in the name): touching it fails the shot.
class IntractObjectScript : public CarContact {
 public:
  CarContactOrder ContactOrder() const override { return CarContactOrder::kCrash; }
};
// A level border: ends a missed shot.
class BorderScript : public CarContact {
 public:
  CarContactOrder ContactOrder() const override { return CarContactOrder::kCrash; }
};
// A ramp: the first touch while on the ground boosts the car into a jump.
class RampScript : public CarContact {
 public:
  CarContactOrder ContactOrder() const override { return CarContactOrder::kRamp; }
  CarContactEffect ContactEffect() const override { return CarContactEffect::kJump; }
};
// Dressing that no rule reads.
class SnowGroundScript : public platform::Component {};
class OutLineScript : public platform::Component {};

}  // namespace skidlane
