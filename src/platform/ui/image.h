// A sprite drawn in the widget's rectangle, tinted by its colour. A missing sprite draws the
// rectangle in the plain colour. Filled images show a part of the sprite: `fill_amount` 0..1
// along `fill_method` from `fill_origin` (horizontal: 0 left, 1 right; vertical: 0 bottom,
// 1 top; radial: 0 bottom, 1 right, 2 top, 3 left), clockwise or not for radial fills.
//
//   {"type": "Image", "sprite": "sprites/bar_fill", "image_type": "Filled",
//    "fill_method": "Horizontal", "fill_amount": 0.4, "color": "#ffd54f"}
//   image.SetSprite(*FindSprite(engine, "sprites/coin"));  image.SetNativeSize();
#pragma once

#include <string>
#include <vector>

#include "platform/core/template.h"
#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"

namespace platform::ui {

class Image : public Graphic {
 public:
  enum class Type { kSimple, kFilled };
  enum class FillMethod { kHorizontal, kVertical, kRadial360 };

  static void Fields(FieldSet<Image>& f);

  Sprite sprite;
  Type image_type = Type::kSimple;
  FillMethod fill_method = FillMethod::kHorizontal;
  int fill_origin = 0;
  float fill_amount = 1;         // 0..1, filled images only
  bool fill_clockwise = true;    // radial fills
  bool preserve_aspect = false;  // draw the sprite unstretched, centred in the rectangle

  void SetSprite(const Sprite& value) { sprite = value; }
  // The rectangle takes the sprite's pixel size as canvas units.
  void SetNativeSize();
  void SetFillAmount(float amount);

  std::string CheckFields() const override;
};

}  // namespace platform::ui

namespace platform {

template <>
struct EnumNames<ui::Image::Type> {
  static std::vector<std::string_view> Get() { return {"Simple", "Filled"}; }
};

template <>
struct EnumNames<ui::Image::FillMethod> {
  static std::vector<std::string_view> Get() { return {"Horizontal", "Vertical", "Radial360"}; }
};

}  // namespace platform
