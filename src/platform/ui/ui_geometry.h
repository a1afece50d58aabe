// Plane geometry of the widget layer: rectangles and 2D affine maps (linear part + offset).
// Widget rectangles live in their own units around their pivot; an Affine2 takes them to the
// parent's units or to screen pixels (origin bottom-left, y up).
#pragma once

#include <array>

#include "platform/core/math.h"

namespace platform::ui {

struct Rect {
  Vector2 min{0};
  Vector2 max{0};

  Vector2 Size() const { return max - min; }
  Vector2 Center() const { return (min + max) * 0.5f; }
  float Width() const { return max.x - min.x; }
  float Height() const { return max.y - min.y; }
  // Edges count as inside.
  bool Contains(Vector2 point) const {
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
  }
  bool Empty() const { return !(max.x > min.x) || !(max.y > min.y); }
  static Rect Intersect(const Rect& a, const Rect& b) {
    return {glm::max(a.min, b.min), glm::min(a.max, b.max)};
  }
  bool operator==(const Rect&) const = default;
};

struct Affine2 {
  glm::mat2 linear{1.0f};
  Vector2 offset{0};

  Vector2 Apply(Vector2 point) const { return linear * point + offset; }
  Vector2 ApplyVector(Vector2 vector) const { return linear * vector; }
  // This map after `inner`.
  Affine2 operator*(const Affine2& inner) const {
    return {linear * inner.linear, linear * inner.offset + offset};
  }
  float Determinant() const { return glm::determinant(linear); }
  // False for a collapsed map (a widget scaled to 0 has no area and cannot be hit).
  bool Invertible() const;
  Affine2 Inverse() const;

  static Affine2 Translation(Vector2 by) { return {glm::mat2(1.0f), by}; }
  static Affine2 Scaling(float by) { return {glm::mat2(by), Vector2(0)}; }
};

// Corners of a rectangle under a map, in the order bottom-left, top-left, top-right,
// bottom-right.
std::array<Vector2, 4> MapCorners(const Affine2& map, const Rect& rect);
// The axis-aligned box around points.
Rect Bounds(const std::array<Vector2, 4>& points);

}  // namespace platform::ui
