#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/template.h"

namespace platform::ui {
class CanvasScaler;
}

namespace skidlane {

// Scales the screen canvases from the 1080 x 1920 design to the real screen: the smaller of
// the width and height ratios, and 1.45 times that for the chest room's canvas.
class CanvasScreenAutoFix : public platform::Component {
 public:
  static void Fields(platform::FieldSet<CanvasScreenAutoFix>& f);
  static CanvasScreenAutoFix* instance();

  static constexpr float DEPEND_W = 1080;
  static constexpr float DEPEND_H = 1920;
  static constexpr float kChestScale = 1.45f;

  // Empty in the layout: the canvas scaler on this object.
  std::vector<platform::ui::CanvasScaler*> CanvasLst;
  float scaleRatio = 1;

  void ResizeCanvas();
  bool IsNotTouchHead() const;

  void OnCreate() override;
  // A window that changes size is scaled again.
  void OnFrame() override;
  void OnDestroy() override;

 private:
  platform::Vector2 sized_for_{0};
};

}  // namespace skidlane
