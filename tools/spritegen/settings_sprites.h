// The settings pop-up's switch parts and icons, and the pause and home icons. Included by
// main.cpp inside its anonymous namespace, after the shape helpers.
namespace settings {

Picture Pill(unsigned color) {
  Picture p(262, 124);
  // The corner radius equals the half-height of 60, so both ends are full semicircles. Half-sizes
  // of 129 and 60 leave a 2-pixel margin on each side.
  p.Fill([](vec2 q) { return RoundedBox(q, vec2(131, 62), vec2(129, 60), 60); }, Hex(color));
  return p;
}

Picture Knob() {
  Picture p(108, 108);
  // The shadow goes first so the white disc covers its middle. It reaches down to y = 107 while
  // the disc stops at 101, leaving a dark rim mostly below.
  p.Fill([](vec2 q) { return Circle(q, vec2(54, 57), 50); }, Hex(0x000000, 0.25f));
  p.Fill([](vec2 q) { return Circle(q, vec2(54, 53), 48); }, Hex(0xffffff));
  return p;
}

// A loudspeaker; `on` adds two sound waves, off a cross.
Picture Speaker(bool on) {
  Picture p(128, 128);
  const vec4 white = Hex(0xffffff);
  p.Fill([](vec2 q) { return RoundedBox(q, vec2(30, 64), vec2(14, 18), 3); }, white);
  p.Fill(
      [](vec2 q) {
        // The cone: a trapezoid widening to the right.
        const float t = std::clamp((q.x - 36) / 30, 0.0f, 1.0f);
        // The half-height runs from 18 at x = 36, matching the box behind it, to 40 at x = 66. The
        // clamp holds it in that range outside the cone.
        const float half = 18 + 22 * t;
        return std::max({36 - q.x, q.x - 66, std::abs(q.y - 64) - half});
      },
      white);
  if (on) {
    for (float r : {22.0f, 40.0f})
      p.Fill(
          [r](vec2 q) {
            const vec2 d = q - vec2(66, 64);
            // Taking the distance to the circle of radius r and subtracting 5 gives a band 10
            // wide: 17 to 27 for the first wave, 35 to 45 for the second.
            const float ring = std::abs(glm::length(d) - r) - 5;
            // The max intersects the ring with a wedge opening right, where d.x is at least 0.9 *
            // |d.y|, about 48 degrees either way.
            return std::max(ring, -d.x + std::abs(d.y) * 0.9f);
          },
          white);
  } else {
    p.Fill(
        [](vec2 q) {
          return std::min(Segment(q, vec2(82, 46), vec2(116, 82), 12),
                          Segment(q, vec2(116, 46), vec2(82, 82), 12));
        },
        white);
  }
  return p;
}

// A phone with motion marks on both sides; off crosses it out.
Picture Phone(bool on) {
  Picture p(128, 128);
  const vec4 white = Hex(0xffffff);
  // The abs turns the solid box into an outline reaching 5 pixels either side of its edge, so the
  // phone spans x = 35 to 93.
  p.Fill([](vec2 q) { return std::abs(RoundedBox(q, vec2(64), vec2(24, 42), 8)) - 5; }, white);
  p.Fill([](vec2 q) { return Circle(q, vec2(64, 94), 4); }, white);
  if (on) {
    for (float side : {-1.0f, 1.0f})
      p.Fill(
          [side](vec2 q) {
            // Multiplying by side mirrors the marks: the inner ones stand at x = 22 and 106, the
            // shorter outer ones at 8 and 120.
            const float x = 64 + side * 42;
            return std::min(Segment(q, vec2(x, 44), vec2(x, 84), 8),
                            Segment(q, vec2(x + side * 14, 52), vec2(x + side * 14, 76), 8));
          },
          white);
  } else {
    p.Fill([](vec2 q) { return Segment(q, vec2(22, 110), vec2(106, 18), 12); }, white);
  }
  return p;
}

Picture Home() {
  Picture p(128, 128);
  const vec4 white = Hex(0xffffff);
  p.Fill(
      [](vec2 q) {
        return std::min(Segment(q, vec2(18, 62), vec2(64, 20), 14),
                        Segment(q, vec2(64, 20), vec2(110, 62), 14));
      },
      white);
  p.Fill(
      [](vec2 q) {
        const float body = RoundedBox(q, vec2(64, 80), vec2(32, 30), 4);
        const float door = RoundedBox(q, vec2(64, 94), vec2(10, 17), 2);
        // Negating the door turns its inside out, so the max cuts it from the body. The door ends
        // at y = 111, just past the body's 110, which leaves the doorway open at the bottom.
        return std::max(body, -door);
      },
      white);
  return p;
}

Picture Play() {
  Picture p(128, 128);
  p.Fill(
      [](vec2 q) {
        // A triangle pointing right, its corners slightly rounded.
        const float left = 36 - q.x;
        // The factors 0.866 and 0.5 form a unit normal, so this stays a distance in pixels. Both
        // slanted edges meet at (100, 64).
        const float upper = (q.y - 64) * 0.866f - (100 - q.x) * 0.5f;
        const float lower = -(q.y - 64) * 0.866f - (100 - q.x) * 0.5f;
        // Subtracting 2 moves each edge outward by 2, putting the left one at x = 34.
        return std::max({left, upper, lower}) - 2;
      },
      Hex(0xffffff));
  return p;
}

Picture Pause() {
  Picture p(128, 128);
  // The bars cover x = 32 to 56 and 72 to 96, symmetric about the centre at 64.
  for (float x : {44.0f, 84.0f})
    p.Fill([x](vec2 q) { return RoundedBox(q, vec2(x, 64), vec2(12, 38), 5); }, Hex(0xffffff));
  return p;
}

// Pairs each picture with its sprite name. Track and fill share one shape and differ only in
// colour, so they coincide when overlaid.
std::vector<std::pair<std::string, Picture>> Sprites() {
  std::vector<std::pair<std::string, Picture>> out;
  out.emplace_back("switch_track", Pill(0xb8c0cc));
  out.emplace_back("switch_fill", Pill(0x3ccf6e));
  out.emplace_back("switch_knob", Knob());
  out.emplace_back("icon_sound_on", Speaker(true));
  out.emplace_back("icon_sound_off", Speaker(false));
  out.emplace_back("icon_vibrate_on", Phone(true));
  out.emplace_back("icon_vibrate_off", Phone(false));
  out.emplace_back("icon_home", Home());
  out.emplace_back("icon_play", Play());
  out.emplace_back("icon_pause", Pause());
  return out;
}

}  // namespace settings
