#pragma once

#include "platform/core/component.h"

namespace skidlane {

// Widens the camera once at start-up on screens taller than 16:9 so that the road fits.
class MainCameraAutoFix : public platform::Component {
 public:
  static constexpr int ManualWidth = 720;
  static constexpr int ManualHeight = 1280;

  // The camera's rest field of view after the start-up adjustment, in degrees.
  static float& AutoFieldOfView();

  // The scale for a screen of width x height pixels (1 on 16:9 and wider screens).
  static float ScaleFor(float width, float height);

  void OnCreate() override;
};

}  // namespace skidlane
