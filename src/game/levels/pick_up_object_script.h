#pragma once

#include "platform/core/component.h"

namespace skidlane {

// A coin (or other pick-up) hovering over the road; the drifting car collects it once.
class PickUpObjectScript : public platform::Component {
 public:
  bool isPicked = false;

  void onLevelReset();
  void PickUp();

  void OnFirstFrame() override { onLevelReset(); }
  std::string CheckFields() const override;
};

}  // namespace skidlane
