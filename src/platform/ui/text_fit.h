// How big a text is drawn so that it fits its rectangle: one place for every fitting rule.
//
//   const float size = FittedFontSize(text, box.Size(), [&](float em) {
//     return LayOutText(font, text.text, em, box, align).bounds.Size();   // wrapped block
//   });
//
// kNone draws at `font_size` (lines still wrap between words). kShrink draws at the largest
// size, from `font_size` down to `min_font_size` (0: half of `font_size`), at which the wrapped
// block fits the box; texts that grow in translation keep to their buttons.
#pragma once

#include <functional>

#include "platform/core/math.h"

namespace platform::ui {

class Text;

// `measure` lays the text out at an em size and returns its block's width and height.
float FittedFontSize(const Text& text, Vector2 box, const std::function<Vector2(float)>& measure);

}  // namespace platform::ui
