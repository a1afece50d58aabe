// A rim around the letters of the Text on the same object, so a white label reads over a pale
// sky as well as over a dark road. `width` is in canvas units, up to about a sixth of the font
// size (the width the font's distance field reaches).
//
//   {"type": "Text", "text": "Level 1", "font_size": 78},
//   {"type": "TextOutline", "color": "#1d3557aa", "width": 5}
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/template.h"

namespace platform::ui {

class TextOutline : public Component {
 public:
  static void Fields(FieldSet<TextOutline>& f);

  Color color{0, 0, 0, 0.6f};
  float width = 4;  // canvas units

  std::string CheckFields() const override;
};

}  // namespace platform::ui
