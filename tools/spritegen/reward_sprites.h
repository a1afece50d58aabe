// The sprites of the reward screens: chests with their lids, the gift box and its lid, the
// extra key, the wheel and the nine trail icons, and the scene map's cards, frame and marks.
// Included by main.cpp after the shape helpers and Picture.
#pragma once

namespace rewards {

// A polygon's signed distance (negative inside), for stars and bolts.
float Polygon(vec2 p, const std::vector<vec2>& v) {
  // `d` holds a squared distance until the single square root at the end. The list must not be
  // empty, since v[0] is read at once.
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1;
  // `j` trails `i` and starts at the last point, so the closing edge is included and callers need
  // not repeat the first point.
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const vec2 e = v[j] - v[i], w = p - v[i];
    // The offset from p to the nearest point of this edge, clamped to its ends as in Segment. Two
    // equal neighbouring points would divide zero by zero.
    const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    const bool c1 = p.y >= v[i].y;
    const bool c2 = p.y < v[j].y;
    const bool c3 = e.x * w.y > e.y * w.x;
    // Counts edges crossed by a horizontal line from p to one side. Each crossing flips the sign,
    // so an odd count leaves it negative, meaning inside, whichever way round the points run.
    // Pairing >= with < makes a corner at exactly p's height count for one of its two edges, not
    // both.
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

std::vector<vec2> StarPoints(vec2 c, float outer, float inner) {
  std::vector<vec2> points;
  for (int i = 0; i < 10; ++i) {
    // y points down, so -pi/2 starts at the top. Steps of 36 degrees alternate between outer and
    // inner radius, giving five tips; Star's first point is (64, 68 - 60) = (64, 8).
    const float a = -kPi / 2 + i * kPi / 5;
    const float r = i % 2 == 0 ? outer : inner;
    points.push_back(c + r * vec2(std::cos(a), std::sin(a)));
  }
  return points;
}

float Heart(vec2 p, vec2 c, float size) {
  // Two circles and a wedge below them.
  const vec2 q = (p - c) / size;
  const float lobes =
      std::min(Circle(q, vec2(-0.5f, -0.25f), 0.55f), Circle(q, vec2(0.5f, -0.25f), 0.55f));
  const float tip = Polygon(q, {vec2(-1.0f, 0.0f), vec2(1.0f, 0.0f), vec2(0, 1.05f)});
  return std::min(lobes, tip) * size;
}

Picture ChestBody() {
  Picture p(256, 160);
  // Painted back to front: outline, wood, plank lines, straps, lock. The wood sits 2 pixels higher
  // than the outline, which leaves 6 dark pixels at the top and 10 at the bottom.
  p.Fill([](vec2 q) { return RoundedBox(q, vec2(128, 80), vec2(124, 76), 18); }, Hex(0x5a2f12));
  p.Fill([](vec2 q) { return RoundedBox(q, vec2(128, 78), vec2(116, 68), 12); }, Hex(0xa0582a));
  for (float y : {52.0f, 104.0f})
    p.Fill([y](vec2 q) { return RoundedBox(q, vec2(128, y), vec2(114, 2.5f), 2); }, Hex(0x6e3a17));
  // ChestLid uses the same x positions and the same picture width, so the straps line up when the
  // two are stacked. Change both together.
  for (float x : {46.0f, 210.0f}) {
    p.Fill([x](vec2 q) { return RoundedBox(q, vec2(x, 80), vec2(14, 76), 4); }, Hex(0xb8860b));
    p.Fill([x](vec2 q) { return RoundedBox(q, vec2(x, 80), vec2(9, 72), 3); }, Hex(0xffcf40));
  }
  p.Fill([](vec2 q) { return RoundedBox(q, vec2(128, 40), vec2(26, 30), 8); }, Hex(0xb8860b));
  p.Fill([](vec2 q) { return RoundedBox(q, vec2(128, 40), vec2(21, 25), 6); }, Hex(0xffd54f));
  // The keyhole is a round hole joined to a slot below it.
  p.Fill(
      [](vec2 q) {
        return std::min(Circle(q, vec2(128, 36), 7), RoundedBox(q, vec2(128, 48), vec2(3, 9), 2));
      },
      Hex(0x5a2f12));
  return p;
}

Picture ChestLid() {
  Picture p(256, 112);
  // An arched lid: a box whose top corners are round enough to make a dome.
  p.Fill([](vec2 q) { return RoundedBox(q, vec2(128, 62), vec2(126, 50), 46); }, Hex(0x5a2f12));
  p.Fill([](vec2 q) { return RoundedBox(q, vec2(128, 64), vec2(118, 42), 40); }, Hex(0xb8672f));
  p.Fill([](vec2 q) { return RoundedBox(q, vec2(128, 44), vec2(104, 8), 6); },
         Hex(0xd9884a, 0.55f));
  for (float x : {46.0f, 210.0f}) {
    p.Fill([x](vec2 q) { return RoundedBox(q, vec2(x, 62), vec2(14, 48), 4); }, Hex(0xb8860b));
    p.Fill([x](vec2 q) { return RoundedBox(q, vec2(x, 62), vec2(9, 44), 3); }, Hex(0xffcf40));
  }
  // RoundedBox rounds all four corners, so the lower ones curve inward too. This band, from y 97
  // to 111 and nearly full width, gives the lid a straight foot and covers the strap ends, so it
  // is painted last.
  p.Fill([](vec2 q) { return RoundedBox(q, vec2(128, 104), vec2(124, 7), 3); }, Hex(0xb8860b));
  return p;
}

// The open chest's mouth seen from the front and a little above: the back wall's rim, the dark
// inside and the gold heap shining in it. It sits on the body, under the shut lid.
Picture ChestInside() {
  Picture p(256, 80);
  p.Fill([](vec2 q) { return RoundedBox(q, vec2(128, 40), vec2(124, 38), 14); }, Hex(0x5a2f12));
  p.Fill([](vec2 q) { return RoundedBox(q, vec2(128, 44), vec2(114, 30), 10); }, Hex(0x2b1508));
  // The heap: a low mound of gold lit from inside, brightest in the middle.
  p.Fill([](vec2 q) { return RoundedBox(q, vec2(128, 62), vec2(108, 16), 14); },
         [](vec2 q) {
           // Distance from the middle column as 0 to 1; squaring it keeps the centre bright for
           // longer. At x = 182 it is 0.5, only a quarter of the way to the darker gold.
           const float d = std::min(std::abs(q.x - 128) / 108.0f, 1.0f);
           return glm::mix(Hex(0xfff3b0), Hex(0xd99a00), d * d);
         });
  // The remainder of x by 7 shifts the coins by 0, 0, 3 and 1 pixels, so the row looks uneven yet
  // comes out the same on each run.
  for (float x : {70.0f, 112.0f, 150.0f, 190.0f})
    p.Fill([x](vec2 q) { return Circle(q, vec2(x, 56 + std::fmod(x, 7.0f)), 9); }, Hex(0xffe082));
  return p;
}

Picture GiftBox() {
  Picture p(256, 208);
  p.Fill([](vec2 q) { return RoundedBox(q, vec2(128, 104), vec2(116, 100), 14); }, Hex(0xa3122e));
  p.Fill([](vec2 q) { return RoundedBox(q, vec2(128, 100), vec2(108, 92), 10); }, Hex(0xe53950));
  p.Fill([](vec2 q) { return RoundedBox(q, vec2(96, 60), vec2(40, 30), 14); },
         Hex(0xffffff, 0.12f));
  // The ribbon follows the highlight because the two overlap from x 104 to 136 and the ribbon must
  // stay on top.
  p.Fill([](vec2 q) { return RoundedBox(q, vec2(128, 104), vec2(24, 100), 4); }, Hex(0xd99a00));
  p.Fill([](vec2 q) { return RoundedBox(q, vec2(128, 104), vec2(17, 100), 3); }, Hex(0xffd54f));
  return p;
}

Picture GiftLid() {
  Picture p(288, 176);
  // The bow: two loops and a knot above the lid.
  for (float side : {-1.0f, 1.0f}) {
    p.Fill([side](vec2 q) { return Circle(q, vec2(144 + side * 44, 58), 40); }, Hex(0xd99a00));
    p.Fill([side](vec2 q) { return Circle(q, vec2(144 + side * 44, 58), 30); }, Hex(0xffd54f));
    p.Fill([side](vec2 q) { return Circle(q, vec2(144 + side * 40, 62), 13); }, Hex(0xd99a00));
  }
  p.Fill([](vec2 q) { return Circle(q, vec2(144, 80), 22); }, Hex(0xffc21a));
  // Painted after the bow: the lid's top at y 96 covers the lowest pixels of the loops, which end
  // at 98, and of the knot, which ends at 102.
  p.Fill([](vec2 q) { return RoundedBox(q, vec2(144, 134), vec2(140, 38), 12); }, Hex(0xa3122e));
  p.Fill([](vec2 q) { return RoundedBox(q, vec2(144, 130), vec2(132, 31), 9); }, Hex(0xf04a61));
  p.Fill([](vec2 q) { return RoundedBox(q, vec2(144, 134), vec2(26, 38), 4); }, Hex(0xd99a00));
  p.Fill([](vec2 q) { return RoundedBox(q, vec2(144, 134), vec2(19, 38), 3); }, Hex(0xffd54f));
  return p;
}

Picture Key() {
  Picture p(128, 128);
  const auto key = [](vec2 q) {
    // A band from radius 13 to 31, leaving the bow of the key open.
    const float ring = std::abs(Circle(q, vec2(40, 44), 22)) - 9;
    const float shaft = Segment(q, vec2(56, 60), vec2(104, 108), 16);
    const float tooth1 = Segment(q, vec2(88, 92), vec2(100, 80), 14);
    const float tooth2 = Segment(q, vec2(76, 80), vec2(86, 70), 12);
    return std::min({ring, shaft, tooth1, tooth2});
  };
  // The same shape moved down by 3 and grown by 3: the rim is flush at the top and about 6 pixels
  // deep at the bottom.
  p.Fill([&](vec2 q) { return key(q - vec2(0, 3)) - 3; }, Hex(0x9a6a00));
  p.Fill(key, Hex(0xffd54f));
  return p;
}

Picture Wheel() {
  Picture p(256, 256);
  const vec2 c(128);
  p.Fill([&](vec2 q) { return Circle(q, c, 124); }, Hex(0x1b1e24));
  // Tread blocks around the rim of the tyre.
  p.Fill(
      [&](vec2 q) {
        const vec2 d = q - c;
        // Eighteen blocks, kept where the cosine is positive and cut to the band from radius 104
        // to 120. The factor 6 brings the side edges close to pixel scale: the slope at radius 112
        // is 6 * 18 / 112, about 0.96 per pixel, so they stay as soft as the other edges.
        const float teeth = std::cos(std::atan2(d.y, d.x) * 18);
        return std::max(std::abs(glm::length(d) - 112) - 8, -teeth * 6);
      },
      Hex(0x3a3f4a));
  p.Fill([&](vec2 q) { return Circle(q, c, 80); }, Hex(0x9aa3ad));
  p.Fill([&](vec2 q) { return Circle(q, c, 70); }, Hex(0xd7dde3));
  for (int i = 0; i < 5; ++i) {
    // Five spokes 72 degrees apart, the first pointing up. Length 62 plus the round cap of 8 just
    // reaches the inner disc's rim at 70, and the hub painted afterwards hides where they meet.
    const float a = -kPi / 2 + i * 2 * kPi / 5;
    p.Fill([&, a](vec2 q) { return Segment(q, c, c + 62.0f * vec2(std::cos(a), std::sin(a)), 16); },
           Hex(0x8b939c));
  }
  p.Fill([&](vec2 q) { return Circle(q, c, 20); }, Hex(0x5d646c));
  return p;
}

// A trail icon: a streak that widens from the left to the right end, where the wheel sits.
Picture Trail(int kind) {
  Picture p(256, 128);
  const auto streak = [](vec2 q, float y, float thick) {
    // `thick` is a half height, reached at x = 236; the left end starts at a quarter of it, so 40
    // grows from about 10 to 40. The second max() cuts the streak to x 8 to 240.
    const float t = std::clamp(q.x / 236.0f, 0.0f, 1.0f);
    return std::max(std::abs(q.y - y) - thick * (0.25f + 0.75f * t), std::max(8 - q.x, q.x - 240));
  };
  const auto fade = [](vec4 color) {
    // The colour is captured by copy because the returned function outlives this call's parameter.
    // Alpha is scaled by 0.15 up to x = 30 and rises to full at x = 200.
    return [color](vec2 q) {
      return vec4(glm::vec3(color), color.a * std::clamp(q.x / 200.0f, 0.15f, 1.0f));
    };
  };
  // File names count from 1, so kind 3 becomes trail_4. Any number without a case, including 8
  // from Sprites, takes the default.
  switch (kind) {
    case 3: {  // fire
      // Adding a sine to the distance pushes the edge in and out by up to 6 pixels, one wave about
      // every 52. The inner flame has another wavelength and phase, so the two outlines do not run
      // parallel.
      p.Fill([&](vec2 q) { return streak(q, 64, 40) + 6 * std::sin(q.x * 0.12f); },
             fade(Hex(0xff5a1f)));
      p.Fill([&](vec2 q) { return streak(q, 66, 22) + 4 * std::sin(q.x * 0.17f + 1); },
             fade(Hex(0xffc83d)));
      break;
    }
    case 1: {  // ice
      p.Fill([&](vec2 q) { return streak(q, 64, 30); }, fade(Hex(0x4fc3f7)));
      p.Fill([&](vec2 q) { return streak(q, 64, 12); }, fade(Hex(0xe1f5fe)));
      for (vec2 c : {vec2(60, 40), vec2(120, 92), vec2(170, 34), vec2(200, 96)})
        p.Fill([c](vec2 q) { return Polygon(q, StarPoints(c, 11, 3)); }, Hex(0xffffff));
      break;
    }
    case 2: {  // rainbow
      // Bands lie 12 apart with a half height of 6, so they touch at the right end and separate
      // into thin lines towards the left.
      const unsigned bands[] = {0xff4d4d, 0xffa63d, 0xffe14d, 0x5fd35f, 0x4da6ff, 0x9c6bff};
      for (int i = 0; i < 6; ++i)
        p.Fill([&, i](vec2 q) { return streak(q, 34 + i * 12.0f, 6); }, fade(Hex(bands[i])));
      break;
    }
    case 0: {  // smoke
      p.Fill([&](vec2 q) { return streak(q, 72, 10); }, fade(Hex(0x2e2e2e)));
      // Puffs grow from radius 12 to 36 and from alpha 0.35 to 0.83 towards the wheel, alternating
      // 8 pixels above and below the middle.
      for (int i = 0; i < 7; ++i) {
        const vec2 c(30 + i * 32.0f, 64 + (i % 2 ? 8.0f : -8.0f));
        const float r = 12 + i * 4.0f;
        p.Fill([c, r](vec2 q) { return Circle(q, c, r); }, Hex(0xb0b8c4, 0.35f + i * 0.08f));
      }
      break;
    }
    case 4: {  // stars
      p.Fill([&](vec2 q) { return streak(q, 64, 8); }, fade(Hex(0xffe082, 0.8f)));
      for (int i = 0; i < 5; ++i) {
        const vec2 c(40 + i * 46.0f, 64 + (i % 2 ? 22.0f : -22.0f));
        p.Fill([c, i](vec2 q) { return Polygon(q, StarPoints(c, 12 + i * 3.0f, 5 + i * 1.2f)); },
               Hex(0xffd54f));
      }
      break;
    }
    case 5: {  // hearts
      p.Fill([&](vec2 q) { return streak(q, 64, 10); }, fade(Hex(0xff8fb8, 0.8f)));
      for (int i = 0; i < 4; ++i) {
        const vec2 c(50 + i * 56.0f, 64 + (i % 2 ? 20.0f : -20.0f));
        p.Fill([c, i](vec2 q) { return Heart(q, c, 12 + i * 4.0f); }, Hex(0xff4f8b));
      }
      break;
    }
    case 6: {  // lightning
      const std::vector<vec2> bolt = {vec2(10, 60),  vec2(90, 40),  vec2(110, 62), vec2(236, 30),
                                      vec2(246, 50), vec2(120, 92), vec2(100, 70), vec2(14, 78)};
      // One outline serves both fills: subtracting 4 grows it and adding 2 shrinks it, which
      // leaves a darker border of about 6 pixels.
      p.Fill([&](vec2 q) { return Polygon(q, bolt) - 4; }, Hex(0xffb300));
      p.Fill([&](vec2 q) { return Polygon(q, bolt) + 2; }, Hex(0xfff176));
      break;
    }
    case 7: {  // bubbles
      for (int i = 0; i < 8; ++i) {
        // The sine scatters the bubbles up to 24 pixels from the middle line without random
        // numbers, so the picture can be reproduced.
        const vec2 c(24 + i * 30.0f, 64 + 24 * std::sin(i * 1.7f));
        const float r = 8 + i * 2.0f;
        p.Fill([c, r](vec2 q) { return std::abs(Circle(q, c, r)) - 3; }, Hex(0x64b5f6));
        p.Fill([c, r](vec2 q) { return Circle(q, c + vec2(-r * 0.35f, -r * 0.35f), r * 0.22f); },
               Hex(0xffffff, 0.9f));
      }
      break;
    }
    default: {  // neon
      // Widest and faintest first; each narrower, stronger streak on top adds to the glow, ending
      // in a white core.
      p.Fill([&](vec2 q) { return streak(q, 64, 34); }, fade(Hex(0xe040fb, 0.35f)));
      p.Fill([&](vec2 q) { return streak(q, 64, 18); }, fade(Hex(0xe040fb, 0.8f)));
      p.Fill([&](vec2 q) { return streak(q, 64, 6); }, fade(Hex(0xffffff)));
      break;
    }
  }
  return p;
}

// A white rounded card (tinted in the layouts) and its outline, for the scene map.
Picture Card() {
  Picture p(560, 112);
  p.Fill([](vec2 q) { return RoundedBox(q, vec2(280, 56), vec2(276, 52), 40); }, Hex(0xffffff));
  return p;
}

Picture CardDone() {
  Picture p(560, 112);
  // The outer shape equals Card's, so either picture fits the same place. The lighter face is 3
  // pixels higher, leaving 3 dark pixels above and 9 below.
  p.Fill([](vec2 q) { return RoundedBox(q, vec2(280, 56), vec2(276, 52), 40); }, Hex(0x1f7a45));
  p.Fill([](vec2 q) { return RoundedBox(q, vec2(280, 53), vec2(270, 46), 36); }, Hex(0x2fa862));
  p.Fill([](vec2 q) { return RoundedBox(q, vec2(280, 30), vec2(250, 14), 14); },
         Hex(0xffffff, 0.12f));
  return p;
}

Picture Frame() {
  Picture p(600, 152);
  // The band runs 7 pixels to each side of the box edge, 14 in all. Its opening is 283 by 59 in
  // half sizes, so a Card centred in it at the same scale has a 7-pixel gap all round.
  p.Fill([](vec2 q) { return std::abs(RoundedBox(q, vec2(300, 76), vec2(290, 66), 50)) - 7; },
         Hex(0xffffff));
  return p;
}

Picture Badge() {
  Picture p(128, 128);
  p.Fill([](vec2 q) { return Circle(q, vec2(64), 62); }, Hex(0x1f8a46));
  p.Fill([](vec2 q) { return Circle(q, vec2(64, 61), 56); }, Hex(0x3ccf6e));
  p.Fill(
      [](vec2 q) {
        return std::min(Segment(q, vec2(36, 66), vec2(56, 86), 15),
                        Segment(q, vec2(56, 86), vec2(94, 44), 15));
      },
      Hex(0xffffff));
  return p;
}

Picture Star() {
  Picture p(128, 128);
  // The larger, darker star shows as a rim around the second one, whose top tip is at y 16 against
  // 8 here.
  p.Fill([](vec2 q) { return Polygon(q, StarPoints(vec2(64, 68), 60, 26)); }, Hex(0xc98a0b));
  p.Fill([](vec2 q) { return Polygon(q, StarPoints(vec2(64, 66), 50, 21)); }, Hex(0xffd54f));
  return p;
}

std::vector<std::pair<std::string, Picture>> Sprites() {
  // Names are std::string because the trail names are put together at run time and must live as
  // long as the list.
  std::vector<std::pair<std::string, Picture>> out;
  out.emplace_back("chest_body", ChestBody());
  out.emplace_back("chest_lid", ChestLid());
  out.emplace_back("chest_inside", ChestInside());
  out.emplace_back("gift_box", GiftBox());
  out.emplace_back("gift_lid", GiftLid());
  out.emplace_back("icon_key", Key());
  out.emplace_back("wheel", Wheel());
  // Nine kinds, 0 to 8, saved as trail_1 to trail_9. A new kind needs both a case in Trail and a
  // higher limit here.
  for (int kind = 0; kind < 9; ++kind)
    out.emplace_back("trail_" + std::to_string(kind + 1), Trail(kind));
  out.emplace_back("card", Card());
  out.emplace_back("card_done", CardDone());
  out.emplace_back("frame", Frame());
  out.emplace_back("badge_check", Badge());
  out.emplace_back("star", Star());
  return out;
}

}  // namespace rewards
