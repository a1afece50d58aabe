/*
 * Turns UI draw items into plain triangle lists, appended to the caller's vertices. Images are
 * first fitted to their sprite's aspect if asked, then drawn whole, cut to a strip or swept as a
 * fan around the centre; texture coordinates are cut along with the shape, so a partial fill
 * uncovers the picture instead of squeezing it. Text is laid out at trial sizes to find one that
 * fits, then once more for the final quads. Positions pass through the item's to_screen transform
 * last, after all layout in its own rectangle.
 */
#include "platform/render/ui_mesh.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/text_fit.h"

namespace platform {
namespace {

void Quad(const ui::UiDrawItem& item, const ui::Rect& rect, const ui::Rect& uv,
          std::vector<UiVertex>& out) {
  if (rect.Empty()) return;
  const Vector4 color = item.color.ToVector();
  const UiVertex bl{item.to_screen.Apply(rect.min), uv.min, color};
  const UiVertex tl{item.to_screen.Apply({rect.min.x, rect.max.y}), {uv.min.x, uv.max.y}, color};
  const UiVertex tr{item.to_screen.Apply(rect.max), uv.max, color};
  const UiVertex br{item.to_screen.Apply({rect.max.x, rect.min.y}), {uv.max.x, uv.min.y}, color};
  out.insert(out.end(), {bl, tl, tr, bl, tr, br});
}

// The point of the rectangle's edge in direction `degrees` from its centre, as -1..1 per axis.
Vector2 EdgePoint(float degrees) {
  const Vector2 d(std::cos(degrees * kDegToRad), std::sin(degrees * kDegToRad));
  // Dividing by the larger part pushes the direction out to the square's edge: 45 degrees gives
  // (1, 1) and 30 degrees about (1, 0.58). The larger part is at least 0.7, so it cannot be zero.
  return d / std::max(std::abs(d.x), std::abs(d.y));
}

void RadialFill(const ui::UiDrawItem& item, const ui::Rect& rect, const ui::Image& image,
                std::vector<UiVertex>& out) {
  static constexpr float kOriginAngles[] = {-90, 0, 90, 180};  // bottom, right, top, left
  const float start = kOriginAngles[std::clamp(image.fill_origin, 0, 3)];
  const float sweep = 360 * std::clamp(image.fill_amount, 0.0f, 1.0f);
  if (sweep <= 0) return;
  const float direction = image.fill_clockwise ? -1.0f : 1.0f;
  // The start, every corner the sweep passes, the end: straight edges between them.
  std::vector<float> angles{0};
  for (float corner = 45; corner < 360; corner += 90) {
    // The angle travelled from the start to this corner; adding 720 keeps fmod's input positive.
    // Clockwise from the bottom, the corners at 45, 135, 225 and 315 degrees lie 225, 135, 45 and
    // 315 along. A fill of 0.75 sweeps 270 and keeps the first three.
    const float from_start = std::fmod(direction * (corner - start) + 720, 360.0f);
    if (from_start > 0 && from_start < sweep) angles.push_back(from_start);
  }
  angles.push_back(sweep);
  // A clockwise sweep meets the corners in the reverse of the loop's order, and the fan below
  // needs neighbours side by side.
  std::sort(angles.begin(), angles.end());
  const Vector2 centre = rect.Center(), half = rect.Size() * 0.5f;
  const Vector4 color = item.color.ToVector();
  // Position and texture coordinate come from the same -1..1 point, which keeps the picture in
  // place as the sweep grows.
  const auto vertex = [&](Vector2 unit) {
    return UiVertex{item.to_screen.Apply(centre + unit * half), unit * 0.5f + Vector2(0.5f), color};
  };
  for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
    out.push_back(vertex({0, 0}));
    out.push_back(vertex(EdgePoint(start + direction * angles[i])));
    out.push_back(vertex(EdgePoint(start + direction * angles[i + 1])));
  }
}

}  // namespace

Vector2 AlignmentAnchor(int index) {
  // Indices run row by row from the top left: 0 gives (0, 1), 4 the centre (0.5, 0.5) and 8 gives
  // (1, 0). Values outside 0..8 take the nearest end.
  const int column = std::clamp(index, 0, 8) % 3, row = std::clamp(index, 0, 8) / 3;
  return {column * 0.5f, 1 - row * 0.5f};
}

void AppendImageTriangles(const ui::UiDrawItem& item, std::vector<UiVertex>& out) {
  if (!item.image) return;
  const ui::Image& image = *item.image;
  ui::Rect rect = item.rect;
  if (image.preserve_aspect && image.sprite && image.sprite.size.x > 0 && image.sprite.size.y > 0) {
    // Fit the picture inside the rectangle, centred, without stretching it.
    const float aspect = image.sprite.size.x / image.sprite.size.y;
    Vector2 size = rect.Size();
    // A 200 by 100 rectangle with a square sprite has ratio 2 against 1, so the width shrinks to
    // 100. The small floor avoids dividing by a zero height.
    if (size.x / std::max(size.y, 1e-6f) > aspect)
      size.x = size.y * aspect;
    else
      size.y = size.x / aspect;
    rect = {rect.Center() - size * 0.5f, rect.Center() + size * 0.5f};
  }
  if (rect.Empty()) return;
  if (image.image_type != ui::Image::Type::kFilled) {
    Quad(item, rect, {{0, 0}, {1, 1}}, out);
    return;
  }
  const float amount = std::clamp(image.fill_amount, 0.0f, 1.0f);
  if (amount <= 0) return;
  switch (image.fill_method) {
    case ui::Image::FillMethod::kHorizontal: {
      const float w = rect.Width() * amount;
      // Origin 1 fills from the right, any other value from the left. At a quarter of a 200 wide
      // rectangle, the right strip covers the last 50 units and u from 0.75 to 1.
      if (image.fill_origin == 1)
        Quad(item, {{rect.max.x - w, rect.min.y}, rect.max}, {{1 - amount, 0}, {1, 1}}, out);
      else
        Quad(item, {rect.min, {rect.min.x + w, rect.max.y}}, {{0, 0}, {amount, 1}}, out);
      break;
    }
    case ui::Image::FillMethod::kVertical: {
      const float h = rect.Height() * amount;
      // Origin 1 fills down from the top, any other value up from the bottom.
      if (image.fill_origin == 1)
        Quad(item, {{rect.min.x, rect.max.y - h}, rect.max}, {{0, 1 - amount}, {1, 1}}, out);
      else
        Quad(item, {rect.min, {rect.max.x, rect.min.y + h}}, {{0, 0}, {1, amount}}, out);
      break;
    }
    case ui::Image::FillMethod::kRadial360:
      RadialFill(item, rect, image, out);
      break;
  }
}

void AppendTextTriangles(const ui::UiDrawItem& item, Font& font, std::vector<UiVertex>& out) {
  if (!item.text || item.text->text.empty()) return;
  const ui::Text& text = *item.text;
  const Vector2 align = AlignmentAnchor(static_cast<int>(text.alignment));
  // The callback measures the text at a candidate size; a layout without lines counts as zero
  // size.
  const float size = ui::FittedFontSize(text, item.rect.Size(), [&](float em) {
    const TextLayout trial = LayOutText(font, text.text, em, item.rect, align);
    return trial.line_count > 0 ? trial.bounds.Size() : Vector2(0);
  });
  // Laid out again because the trial layouts stay inside the callback and only the chosen size
  // comes back.
  const TextLayout layout = LayOutText(font, text.text, size, item.rect, align);
  for (const TextQuad& quad : layout.quads) {
    // Atlas rows run from the top, so the quad's top edge takes the texels' first row.
    const ui::Rect uv{{quad.atlas_texels.min.x, quad.atlas_texels.max.y},
                      {quad.atlas_texels.max.x, quad.atlas_texels.min.y}};
    Quad(item, quad.rect, uv, out);
  }
}

}  // namespace platform
