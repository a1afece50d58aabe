// The program's icon for desktop menus: a car drifting along a dotted path into a parking
// slot, on a rounded tile. Drawn on a 256-unit design grid and scaled, so each size is sharp.
// Included by main.cpp after the shape helpers and Picture.
#pragma once

namespace app_icon {

// Distance to a box of half size `half` turned by `degrees` around `c`.
float TurnedBox(vec2 p, vec2 c, vec2 half, float radius, float degrees) {
  const float a = degrees * kPi / 180;
  const vec2 d = p - c;
  const vec2 local(d.x * std::cos(a) + d.y * std::sin(a), -d.x * std::sin(a) + d.y * std::cos(a));
  return RoundedBox(local, vec2(0), half, radius);
}

Picture Icon(int size) {
  Picture p(size, size);
  const float s = static_cast<float>(size) / 256;
  // Shapes take design units; the canvas hands pixels.
  const auto at = [s](vec2 q) { return q / s; };
  const auto fill = [&](const std::function<float(vec2)>& shape, vec4 color) {
    p.Fill([&](vec2 q) { return shape(at(q)) * s; }, color);
  };

  p.Fill([&](vec2 q) { return RoundedBox(at(q), vec2(128), vec2(124), 54) * s; },
         [&](vec2 q) {
           const float t = std::clamp(at(q).y / 256, 0.0f, 1.0f);
           return glm::mix(Hex(0x4fd1e8), Hex(0x1d5fa8), t);
         });
  // The road, narrowing away from the viewer, and its parking slot at the far end.
  fill(
      [](vec2 q) {
        return rewards::Polygon(q, {vec2(52, 250), vec2(96, 30), vec2(160, 30), vec2(204, 250)});
      },
      Hex(0x2d3442));
  fill(
      [](vec2 q) {
        return std::min({Segment(q, vec2(104, 40), vec2(104, 104), 9),
                         Segment(q, vec2(152, 40), vec2(152, 104), 9),
                         Segment(q, vec2(104, 40), vec2(152, 40), 9)});
      },
      Hex(0xffffff));
  // The drift: dots swinging out to the right and back into the slot.
  for (int i = 0; i < 5; ++i) {
    const float t = static_cast<float>(i) / 4;
    const vec2 c(128 + 46 * std::sin(t * kPi), 226 - 92 * t);
    fill([c](vec2 q) { return Circle(q, c, 9); }, Hex(0xffe066));
  }
  // The car, still turned from its drift, nose into the slot.
  fill([](vec2 q) { return TurnedBox(q, vec2(130, 86), vec2(24, 40), 14, -14); }, Hex(0x8a1c14));
  fill([](vec2 q) { return TurnedBox(q, vec2(128, 82), vec2(22, 38), 13, -14); }, Hex(0xff5a3c));
  fill([](vec2 q) { return TurnedBox(q, vec2(124, 66), vec2(16, 9), 5, -14); }, Hex(0xbfe6ff));
  fill([](vec2 q) { return TurnedBox(q, vec2(132, 104), vec2(15, 6), 4, -14); }, Hex(0x9cc8e6));
  return p;
}

// The hicolor theme's sizes.
constexpr int kSizes[] = {48, 128, 256};

}  // namespace app_icon
