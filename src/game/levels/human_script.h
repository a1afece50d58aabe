#pragma once

#include "game/levels/car_contact.h"
#include "platform/core/component.h"

namespace platform {
class Animator;
}

namespace skidlane {

// A pedestrian: its animation runs while it is active and freezes when the car hits it.
class HumanScript : public CarContact {
 public:
  CarContactOrder ContactOrder() const override { return CarContactOrder::kPedestrian; }
  void OnCarCrash() override { Hit(); }
  platform::Animator* animator = nullptr;

  void Hit();

  void OnCreate() override;
  void OnActivate() override;
  std::string CheckFields() const override;
};

}  // namespace skidlane
