#include "canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace levelcheck {

namespace {

// Rows top first, five columns each.
struct Glyph {
  char c;
  std::array<const char*, 7> rows;
};

const Glyph kGlyphs[] = {
    {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
    {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
    {'3', {"#### ", "    #", "    #", " ### ", "    #", "    #", "#### "}},
    {'4', {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}},
    {'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
    {'6', {" ### ", "#    ", "#    ", "#### ", "#   #", "#   #", " ### "}},
    {'7', {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "}},
    {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
    {'9', {" ### ", "#   #", "#   #", " ####", "    #", "    #", " ### "}},
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
    {'C', {" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "}},
    {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
    {'G', {" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"}},
    {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'I', {" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'J', {"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "}},
    {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
    {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
    {'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
    {'N', {"#   #", "#   #", "##  #", "# # #", "#  ##", "#   #", "#   #"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
    {'W', {"#   #", "#   #", "#   #", "# # #", "# # #", "# # #", " # # "}},
    {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
    {'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'Z', {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"}},
    {'_', {"     ", "     ", "     ", "     ", "     ", "     ", "#####"}},
    {'-', {"     ", "     ", "     ", "#####", "     ", "     ", "     "}},
    {'+', {"     ", "  #  ", "  #  ", "#####", "  #  ", "  #  ", "     "}},
    {'.', {"     ", "     ", "     ", "     ", "     ", " ##  ", " ##  "}},
    {':', {"     ", " ##  ", " ##  ", "     ", " ##  ", " ##  ", "     "}},
    {'/', {"    #", "    #", "   # ", "  #  ", " #   ", "#    ", "#    "}},
    {'(', {"   # ", "  #  ", " #   ", " #   ", " #   ", "  #  ", "   # "}},
    {')', {" #   ", "  #  ", "   # ", "   # ", "   # ", "  #  ", " #   "}},
    {'%', {"##  #", "##  #", "   # ", "  #  ", " #   ", "#  ##", "#  ##"}},
};

const Glyph* FindGlyph(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (const Glyph& g : kGlyphs)
    if (g.c == c) return &g;
  return nullptr;
}

float Cross(Vector2 o, Vector2 a, Vector2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Distance from p to the segment ab.
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
  const Vector2 ab = b - a;
  const float length2 = glm::dot(ab, ab);
  const float t = length2 > 0 ? std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}

}  // namespace

std::vector<Vector2> ConvexHull(std::vector<Vector2> points) {
  std::sort(points.begin(), points.end(),
            [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  points.erase(std::unique(points.begin(), points.end()), points.end());
  if (points.size() < 3) return points;
  std::vector<Vector2> hull(points.size() * 2);
  std::size_t k = 0;
  for (const Vector2& p : points) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
    hull[k++] = p;
  }
  for (std::size_t i = points.size() - 1, t = k + 1; i > 0; --i) {
    const Vector2& p = points[i - 1];
    while (k >= t && Cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
    hull[k++] = p;
  }
  hull.resize(k - 1);
  return hull;
}

Canvas::Canvas(int width, int height, Color background) {
  image_.width = width;
  image_.height = height;
  image_.pixels.resize(static_cast<std::size_t>(width) * height * 4);
  for (std::size_t i = 0; i < image_.pixels.size(); i += 4) {
    image_.pixels[i] = static_cast<std::uint8_t>(background.r * 255 + 0.5f);
    image_.pixels[i + 1] = static_cast<std::uint8_t>(background.g * 255 + 0.5f);
    image_.pixels[i + 2] = static_cast<std::uint8_t>(background.b * 255 + 0.5f);
    image_.pixels[i + 3] = 255;
  }
}

void Canvas::Paste(const platform::Bitmap& picture, int x, int y, int w, int h) {
  if (picture.Empty() || w <= 0 || h <= 0) return;
  const float sx = static_cast<float>(picture.width) / static_cast<float>(w);
  const float sy = static_cast<float>(picture.height) / static_cast<float>(h);
  for (int j = 0; j < h; ++j) {
    const int y0 = static_cast<int>(static_cast<float>(j) * sy);
    const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<float>(j + 1) * sy));
    for (int i = 0; i < w; ++i) {
      const int x0 = static_cast<int>(static_cast<float>(i) * sx);
      const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<float>(i + 1) * sx));
      Color sum{0, 0, 0, 0};
      int n = 0;
      for (int v = y0; v < y1; ++v)
        for (int u = x0; u < x1; ++u) {
          const Color c = picture.At(u, v);
          sum.r += c.r;
          sum.g += c.g;
          sum.b += c.b;
          ++n;
        }
      const float inv = 1.0f / static_cast<float>(n);
      Blend(x + i, y + j, {sum.r * inv, sum.g * inv, sum.b * inv, 1}, 1);
    }
  }
}

void Canvas::Blend(int x, int y, Color color, float coverage) {
  if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return;
  const float a = std::clamp(color.a * coverage, 0.0f, 1.0f);
  if (a <= 0) return;
  std::uint8_t* p = &image_.pixels[(static_cast<std::size_t>(y) * image_.width + x) * 4];
  const float src[3] = {color.r, color.g, color.b};
  for (int c = 0; c < 3; ++c) {
    const float mixed = src[c] * 255 * a + p[c] * (1 - a);
    p[c] = static_cast<std::uint8_t>(std::clamp(mixed + 0.5f, 0.0f, 255.0f));
  }
}

void Canvas::FillConvex(const std::vector<Vector2>& points, Color color) {
  if (points.size() < 3) return;
  float area = 0;
  for (std::size_t i = 0; i < points.size(); ++i)
    area += Cross(Vector2(0), points[i], points[(i + 1) % points.size()]);
  const float sign = area >= 0 ? 1.0f : -1.0f;
  Vector2 lo = points[0], hi = points[0];
  for (const Vector2& p : points) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const int x0 = std::max(0, static_cast<int>(std::floor(lo.x))),
            x1 = std::min(image_.width - 1, static_cast<int>(std::ceil(hi.x)));
  const int y0 = std::max(0, static_cast<int>(std::floor(lo.y))),
            y1 = std::min(image_.height - 1, static_cast<int>(std::ceil(hi.y)));
  const auto inside = [&](Vector2 p) {
    for (std::size_t i = 0; i < points.size(); ++i)
      if (sign * Cross(points[i], points[(i + 1) % points.size()], p) < 0) return false;
    return true;
  };
  static const Vector2 kSamples[4] = {
      {0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}};
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      int hits = 0;
      for (const Vector2& s : kSamples) hits += inside(Vector2(x, y) + s) ? 1 : 0;
      if (hits) Blend(x, y, color, hits / 4.0f);
    }
  }
}

void Canvas::Line(Vector2 a, Vector2 b, float width, Color color) {
  const float r = width * 0.5f;
  const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - r - 1)));
  const int x1 =
      std::min(image_.width - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + r + 1)));
  const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - r - 1)));
  const int y1 =
      std::min(image_.height - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + r + 1)));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const float d = SegmentDistance(Vector2(x + 0.5f, y + 0.5f), a, b);
      const float coverage = std::clamp(r + 0.5f - d, 0.0f, 1.0f);
      if (coverage > 0) Blend(x, y, color, coverage);
    }
}

void Canvas::Polyline(const std::vector<Vector2>& points, float width, Color color, bool closed) {
  for (std::size_t i = 1; i < points.size(); ++i) Line(points[i - 1], points[i], width, color);
  if (closed && points.size() > 2) Line(points.back(), points.front(), width, color);
}

void Canvas::DashedLine(Vector2 a, Vector2 b, float width, float dash, Color color) {
  const float length = glm::length(b - a);
  if (length <= 0) return;
  const Vector2 step = (b - a) / length;
  for (float t = 0; t < length; t += dash * 2)
    Line(a + step * t, a + step * std::min(length, t + dash), width, color);
}

void Canvas::Disc(Vector2 centre, float radius, Color color) {
  const int x0 = std::max(0, static_cast<int>(centre.x - radius - 1)),
            x1 = std::min(image_.width - 1, static_cast<int>(centre.x + radius + 1));
  const int y0 = std::max(0, static_cast<int>(centre.y - radius - 1)),
            y1 = std::min(image_.height - 1, static_cast<int>(centre.y + radius + 1));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const float d = glm::length(Vector2(x + 0.5f, y + 0.5f) - centre);
      const float coverage = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
      if (coverage > 0) Blend(x, y, color, coverage);
    }
}

void Canvas::Ring(Vector2 centre, float radius, float width, Color color) {
  const float outer = radius + width * 0.5f;
  const int x0 = std::max(0, static_cast<int>(centre.x - outer - 1)),
            x1 = std::min(image_.width - 1, static_cast<int>(centre.x + outer + 1));
  const int y0 = std::max(0, static_cast<int>(centre.y - outer - 1)),
            y1 = std::min(image_.height - 1, static_cast<int>(centre.y + outer + 1));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const float d = std::abs(glm::length(Vector2(x + 0.5f, y + 0.5f) - centre) - radius);
      const float coverage = std::clamp(width * 0.5f + 0.5f - d, 0.0f, 1.0f);
      if (coverage > 0) Blend(x, y, color, coverage);
    }
}

void Canvas::Text(Vector2 top_left, std::string_view text, int scale, Color color) {
  int pen = static_cast<int>(top_left.x);
  const int top = static_cast<int>(top_left.y);
  for (char c : text) {
    if (const Glyph* g = FindGlyph(c)) {
      for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col)
          if (g->rows[row][col] == '#')
            for (int dy = 0; dy < scale; ++dy)
              for (int dx = 0; dx < scale; ++dx)
                Blend(pen + col * scale + dx, top + row * scale + dy, color, 1);
    }
    pen += 6 * scale;
  }
}

}  // namespace levelcheck
