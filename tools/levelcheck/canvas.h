// A small software canvas for the level maps: filled convex polygons, lines, discs and a
// 5 x 7 pixel font, alpha-blended with light anti-aliasing into an RGBA bitmap.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/bitmap.h"

namespace levelcheck {

using platform::Color;
using platform::Vector2;

class Canvas {
 public:
  Canvas(int width, int height, Color background);

  // Points in pixels, y down. The polygon must be convex (any winding).
  void FillConvex(const std::vector<Vector2>& points, Color color);
  void Line(Vector2 a, Vector2 b, float width, Color color);
  void Polyline(const std::vector<Vector2>& points, float width, Color color, bool closed = false);
  void DashedLine(Vector2 a, Vector2 b, float width, float dash, Color color);
  void Disc(Vector2 centre, float radius, Color color);
  void Ring(Vector2 centre, float radius, float width, Color color);
  // Upper-case letters, digits and a few signs; `scale` pixels per font pixel.
  void Text(Vector2 top_left, std::string_view text, int scale, Color color);
  static int TextWidth(std::string_view text, int scale) {
    return static_cast<int>(text.size()) * 6 * scale;
  }

  // Draws `picture` shrunk (or grown) into the w x h box at (x, y), averaging its pixels.
  void Paste(const platform::Bitmap& picture, int x, int y, int w, int h);

  const platform::Bitmap& Image() const { return image_; }

 private:
  void Blend(int x, int y, Color color, float coverage);

  platform::Bitmap image_;
};

// The convex hull of points, counter-clockwise.
std::vector<Vector2> ConvexHull(std::vector<Vector2> points);

}  // namespace levelcheck
