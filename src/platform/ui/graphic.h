// Base of the drawn widgets (Image, Text): a colour, and whether taps hit it.
// Only graphics are hit by taps; a control (Button, Toggle) is reached through the graphics on
// its object and below it.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform::ui {

class Graphic : public Component {
 public:
  Color color;                 // multiplies the sprite or the glyphs
  bool raycast_target = true;  // false: taps pass through this graphic

  float Alpha() const { return color.a; }
  void SetAlpha(float alpha) { color.a = alpha; }
};

}  // namespace platform::ui
