// Sprites of the play screens: the hint hand, the top bar's parking markers, a soft glow.
// Included by main.cpp after the shape helpers.
#pragma once

namespace play {

// A pointing hand, index finger up; its fingertip is at (100, 16) of 256 x 256 (pivot
// 0.39, 0.94), so the hint places the touch point, not the middle of the picture.
Picture Hand() {
  Picture p(256, 256);
  const auto hand = [](vec2 q) {
    float d = Segment(q, vec2(100, 40), vec2(100, 150), 46);          // index finger
    d = std::min(d, Segment(q, vec2(142, 122), vec2(142, 150), 40));  // folded fingers
    d = std::min(d, Segment(q, vec2(178, 132), vec2(178, 158), 38));
    d = std::min(d, Segment(q, vec2(210, 146), vec2(210, 166), 34));
    d = std::min(d, RoundedBox(q, vec2(154, 186), vec2(72, 52), 40));  // palm
    d = std::min(d, Segment(q, vec2(82, 196), vec2(52, 150), 40));     // thumb
    return d;
  };
  const auto cuff = [](vec2 q) { return RoundedBox(q, vec2(160, 240), vec2(62, 14), 6); };
  const vec4 ink = Hex(0x1d2433);
  p.Fill([&](vec2 q) { return std::min(hand(q), cuff(q)) - 7; }, ink);
  p.Fill(hand, Hex(0xffffff));
  p.Fill(cuff, Hex(0x3a8dff));
  // Creases between the folded fingers and a nail, in soft ink.
  for (float x : {160.0f, 194.0f})
    p.Fill([x](vec2 q) { return Segment(q, vec2(x, 126), vec2(x, 150), 4); }, Hex(0x1d2433, 0.55f));
  p.Fill([](vec2 q) { return Segment(q, vec2(122, 128), vec2(122, 150), 4); },
         Hex(0x1d2433, 0.55f));
  p.Fill([](vec2 q) { return RoundedBox(q, vec2(100, 36), vec2(12, 11), 8); }, Hex(0xf3d9d0));
  return p;
}

// A parking bay seen from above: a rounded square with a "P", on a dark see-through ground.
Picture MarkerSlot() {
  Picture p(128, 128);
  const vec2 c(64);
  p.Fill([&](vec2 q) { return RoundedBox(q, c, vec2(58), 22); }, Hex(0x1d2433, 0.55f));
  p.Fill([&](vec2 q) { return std::abs(RoundedBox(q, c, vec2(54), 19)) - 4; }, Hex(0xffffff, 0.9f));
  const auto letter = [](vec2 q) {
    float d = Segment(q, vec2(50, 36), vec2(50, 94), 15);  // stem
    // The bowl: a ring to the right of the stem, joined to it at the top and the middle.
    const float ring = std::abs(Circle(q, vec2(68, 53), 14)) - 7.5f;
    d = std::min(d, q.x >= 64 ? ring
                              : std::min(Segment(q, vec2(50, 39), vec2(68, 39), 15),
                                         Segment(q, vec2(50, 67), vec2(68, 67), 15)));
    return d;
  };
  p.Fill(letter, Hex(0xffffff, 0.92f));
  return p;
}

// The next bay's highlight: a bright frame with a soft inner glow, tinted by the image colour.
Picture MarkerNext() {
  Picture p(128, 128);
  const vec2 c(64);
  p.Fill([&](vec2 q) { return RoundedBox(q, c, vec2(54), 19); },
         [&](vec2 q) {
           const vec2 d = glm::abs(q - c);
           const float edge = std::max(d.x, d.y) / 54.0f;
           return Hex(0xffffff, 0.15f + 0.45f * edge * edge);
         });
  p.Fill([&](vec2 q) { return std::abs(RoundedBox(q, c, vec2(56), 20)) - 6; }, Hex(0xffffff));
  return p;
}

// A round glow that fades to nothing at its rim: flashes and halos that light the middle of
// the screen without painting its corners.
Picture Glow() {
  Picture p(256, 256);
  p.Fill([](vec2 q) { return Circle(q, vec2(128), 127); },
         [](vec2 q) {
           const float r = std::min(glm::length(q - vec2(128)) / 127.0f, 1.0f);
           const float falloff = (1 - r) * (1 - r);
           return Hex(0xffffff, falloff * (0.6f + 0.4f * (1 - r)));
         });
  return p;
}

std::vector<std::pair<const char*, Picture>> Sprites() {
  std::vector<std::pair<const char*, Picture>> out;
  out.emplace_back("hint_hand", Hand());
  out.emplace_back("marker_slot", MarkerSlot());
  out.emplace_back("marker_next", MarkerNext());
  out.emplace_back("glow", Glow());
  return out;
}

}  // namespace play
