/*
 * Inverts 2D affine maps and carries rectangles through them; Bounds of MapCorners is the upright
 * box around a mapped rectangle.
 */
#include "platform/ui/ui_geometry.h"

#include <cmath>

namespace platform::ui {

bool Affine2::Invertible() const {
  // The absolute value lets mirrored maps, whose determinant is negative, count as invertible.
  return std::abs(Determinant()) > 1e-12f;
}

Affine2 Affine2::Inverse() const {
  const glm::mat2 inverse = glm::inverse(linear);
  // Undoes the offset in the inverted scale: scale 2 with offset 10 becomes scale 0.5 with offset
  // -5. Needs an invertible map.
  return {inverse, -(inverse * offset)};
}

std::array<Vector2, 4> MapCorners(const Affine2& map, const Rect& rect) {
  return {map.Apply(rect.min), map.Apply({rect.min.x, rect.max.y}), map.Apply(rect.max),
          map.Apply({rect.max.x, rect.min.y})};
}

Rect Bounds(const std::array<Vector2, 4>& points) {
  // Starting at a point of the set keeps the origin out of the box.
  Rect box{points[0], points[0]};
  for (const Vector2& p : points) {
    box.min = glm::min(box.min, p);
    box.max = glm::max(box.max, p);
  }
  return box;
}

}  // namespace platform::ui
