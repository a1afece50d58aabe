// The garage's sprites: the item cell backgrounds (owned and not owned), the selection frame,
// the padlock of a car not owned and the tab backgrounds.
// Included by main.cpp after the shape helpers and Picture.
#pragma once

namespace garage {

// Later fills paint over earlier ones, so the order is edge, face, shine. The edge spans y 14 to
// 236 and the face y 10 to 226, which leaves a 10-pixel lip of edge colour below the face and 4
// pixels at each side.
Picture Cell(unsigned edge, unsigned face, unsigned shine) {
  Picture p(240, 240);
  const vec2 c(120, 120);
  p.Fill([&](vec2 q) { return RoundedBox(q, c + vec2(0, 5), vec2(114, 111), 30); }, Hex(edge));
  p.Fill([&](vec2 q) { return RoundedBox(q, c - vec2(0, 2), vec2(110, 108), 27); }, Hex(face));
  p.Fill([&](vec2 q) { return RoundedBox(q, c - vec2(0, 60), vec2(98, 40), 22); },
         Hex(shine, 0.35f));
  return p;
}

Picture CellSelect() {
  Picture p(256, 256);
  const vec2 c(128, 128);
  // Taking abs() of the distance turns the filled box into an outline: minus 7 keeps 7 pixels
  // either side of it, reaching 125 from the centre, inside the 128 available.
  p.Fill([&](vec2 q) { return std::abs(RoundedBox(q, c, vec2(118, 118), 34)) - 7; }, Hex(0xffd54f));
  p.Fill([&](vec2 q) { return std::abs(RoundedBox(q, c, vec2(118, 118), 34)) - 2.5f; },
         Hex(0xfff8e1));
  return p;
}

Picture Lock() {
  Picture p(96, 112);
  // The shackle is a whole ring; the body, painted next from y 48 down, hides its lower part.
  p.Fill([](vec2 q) { return std::abs(Circle(q, vec2(48, 44), 24)) - 7; }, Hex(0x37474f));
  p.Fill([](vec2 q) { return RoundedBox(q, vec2(48, 78), vec2(38, 30), 10); }, Hex(0x37474f));
  p.Fill([](vec2 q) { return RoundedBox(q, vec2(48, 76), vec2(32, 24), 7); }, Hex(0xffc107));
  p.Fill(
      [](vec2 q) {
        // min() joins the round hole and the slot into one keyhole shape.
        return std::min(Circle(q, vec2(48, 72), 7), RoundedBox(q, vec2(48, 84), vec2(3, 9), 2));
      },
      Hex(0x5d4037));
  return p;
}

// Both tab states share this geometry and differ only in colours, so swapping them shifts nothing.
Picture Tab(unsigned edge, unsigned face) {
  Picture p(400, 128);
  const vec2 c(200, 64);
  p.Fill([&](vec2 q) { return RoundedBox(q, c + vec2(0, 4), vec2(196, 58), 40); }, Hex(edge));
  p.Fill([&](vec2 q) { return RoundedBox(q, c - vec2(0, 2), vec2(192, 56), 38); }, Hex(face));
  return p;
}

std::vector<std::pair<std::string, Picture>> Sprites() {
  std::vector<std::pair<std::string, Picture>> out;
  out.emplace_back("cell_locked", Cell(0x2c3a4f, 0x51627c, 0x8ea0bb));
  out.emplace_back("cell_owned", Cell(0x1f6f99, 0xe8f6ff, 0xffffff));
  out.emplace_back("cell_select", CellSelect());
  out.emplace_back("icon_lock", Lock());
  out.emplace_back("tab_on", Tab(0xc76a12, 0xffa43a));
  out.emplace_back("tab_off", Tab(0x22324a, 0x3b4f6e));
  return out;
}

}  // namespace garage
