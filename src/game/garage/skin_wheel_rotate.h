#pragma once

#include "platform/core/component.h"

namespace skidlane {

// The idle spin of a wheel: the wheels of the car shown in the garage turn endlessly, the
// wheels of every other car stand still.
class SkinWheelRotate : public platform::Component {
 public:
  void wheelRotateIdle(bool open);

  void OnActivate() override;
  void OnDeactivate() override;
};

}  // namespace skidlane
