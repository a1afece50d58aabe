// How big a canvas unit is on the screen. Sits on the Canvas object.
//
// kScaleWithScreenSize (default): layouts are made for `reference_resolution` (1080 x 1920)
// and scale with the screen: kMatchWidthOrHeight blends the width and height ratios
// logarithmically by `match` (0 = width, 1 = height); kExpand takes the smaller ratio (the
// whole design stays visible), kShrink the larger.
// kConstantPixelSize: the scale is `scale_factor`, set by the layout or by code.
//
//   {"type": "CanvasScaler", "mode": "ScaleWithScreenSize", "match": 0.5}
//   {"type": "CanvasScaler", "mode": "ConstantPixelSize", "scale_factor": 1.45}
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/template.h"

namespace platform::ui {

class CanvasScaler : public Component {
 public:
  enum class Mode { kConstantPixelSize, kScaleWithScreenSize };
  enum class ScreenMatch { kMatchWidthOrHeight, kExpand, kShrink };

  static void Fields(FieldSet<CanvasScaler>& f);

  Mode mode = Mode::kScaleWithScreenSize;
  Vector2 reference_resolution{1080, 1920};  // pixels of the design
  ScreenMatch screen_match = ScreenMatch::kMatchWidthOrHeight;
  float match = 0;         // 0..1, kMatchWidthOrHeight only
  float scale_factor = 1;  // kConstantPixelSize only; above 0

  // Pixels per canvas unit on a screen of this size.
  float ScaleFactor(Vector2 screen_pixels) const;

  std::string CheckFields() const override;
};

}  // namespace platform::ui

namespace platform {

template <>
struct EnumNames<ui::CanvasScaler::Mode> {
  static std::vector<std::string_view> Get() {
    return {"ConstantPixelSize", "ScaleWithScreenSize"};
  }
};

template <>
struct EnumNames<ui::CanvasScaler::ScreenMatch> {
  static std::vector<std::string_view> Get() { return {"MatchWidthOrHeight", "Expand", "Shrink"}; }
};

}  // namespace platform
