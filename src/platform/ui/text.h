// A line or block of text drawn in the widget's rectangle. `font` names a TrueType file under
// content/ ("fonts/Rubik" is content/fonts/Rubik.ttf); empty: the renderer's default font.
// `font_size` is in canvas units (pixels at scale 1). `fit` "Shrink" draws a text that does not
// fit its rectangle smaller, down to `min_font_size` (0: half the size); text_fit.h.
//
//   {"type": "Text", "text": "LEVEL 1", "font_size": 72, "alignment": "MiddleCenter",
//    "color": "#ffffff"}
#pragma once

#include <string>
#include <vector>

#include "platform/core/template.h"
#include "platform/ui/graphic.h"

namespace platform::ui {

class Text : public Graphic {
 public:
  enum class Alignment {
    kUpperLeft,
    kUpperCenter,
    kUpperRight,
    kMiddleLeft,
    kMiddleCenter,
    kMiddleRight,
    kLowerLeft,
    kLowerCenter,
    kLowerRight,
  };

  enum class Fit { kNone, kShrink };

  static void Fields(FieldSet<Text>& f);

  std::string text;
  std::string font;
  int font_size = 40;
  Alignment alignment = Alignment::kMiddleCenter;
  Fit fit = Fit::kNone;
  int min_font_size = 0;

  void SetText(std::string value) { text = std::move(value); }

  std::string CheckFields() const override;
};

}  // namespace platform::ui

namespace platform {

template <>
struct EnumNames<ui::Text::Fit> {
  static std::vector<std::string_view> Get() { return {"None", "Shrink"}; }
};

template <>
struct EnumNames<ui::Text::Alignment> {
  static std::vector<std::string_view> Get() {
    return {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
            "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
  }
};

}  // namespace platform
