// Where a pointer event lands in the game's coordinates: window events come in window units
// from the top-left (touches as 0..1 fractions); the game reads drawable pixels from the
// bottom-left. On high-DPI screens the drawable has more pixels than the window has units.
#pragma once

#include "platform/core/math.h"

namespace platform {

inline Vector2 WindowPointToPixels(Vector2 point, Vector2 window_units, Vector2 drawable_pixels) {
  const Vector2 scale = drawable_pixels / glm::max(window_units, Vector2(1));
  return {point.x * scale.x, (window_units.y - point.y) * scale.y};
}

inline Vector2 TouchToPixels(Vector2 fraction, Vector2 drawable_pixels) {
  return {fraction.x * drawable_pixels.x, (1 - fraction.y) * drawable_pixels.y};
}

}  // namespace platform
