#pragma once

#include "platform/core/component.h"

namespace skidlane {

// Behaviour-less markers: the car's contact rules look for them on what it touches.

// A static obstacle: touching it fails the shot.
class IntractObjectScript : public platform::Component {};
// A level border: ends a missed shot.
class BorderScript : public platform::Component {};
// A ramp: the first touch while on the ground boosts the car into a jump.
class RampScript : public platform::Component {};
// Dressing that no rule reads.
class SnowGroundScript : public platform::Component {};
class OutLineScript : public platform::Component {};

}  // namespace skidlane
