#pragma once

#include "game/levels/car_contact.h"
#include "platform/core/component.h"

namespace skidlane {

// A traffic cone in the way: touching it fails the shot like any obstacle, and the cone is
// knocked over and skids on, so the hit shows where it happened. A retry rebuilds the level,
// which stands it up again.
class ConeScript : public CarContact {
 public:
  CarContactOrder ContactOrder() const override { return CarContactOrder::kCrash; }
  void OnCarCrash() override;

  bool KnockedOver() const { return knocked_; }

 private:
  bool knocked_ = false;
};

}  // namespace skidlane
