#pragma once

#include "platform/core/component.h"

namespace platform {
class Animator;
}

namespace skidlane {

// A pedestrian: its animation runs while it is active and freezes when the car hits it.
class HumanScript : public platform::Component {
 public:
  platform::Animator* animator = nullptr;

  void Hit();

  void OnCreate() override;
  void OnActivate() override;
  std::string CheckFields() const override;
};

}  // namespace skidlane
