#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/template.h"

namespace skidlane {

// Fixes the frame rate at 60 frames a second when created.
class ScreenAdaptor : public platform::Component {
 public:
  static void Fields(platform::FieldSet<ScreenAdaptor>& f);

  float minWith = 5.3f;  // kept from the layout; nothing reads it

  void OnCreate() override;
};

// Device models with a notch.
struct NotTouchHeadDevice {
  static const std::vector<std::string>& LiuHaiDeviceLst();
};

}  // namespace skidlane
