// The sprites of the level end: the level strip's step looks, special-step icons and scene
// badges, the skin-progress meter, and the new-car page's background and title ribbons.
// Included by main.cpp after the shape helpers and Picture; titles need the game's font.
// main.cpp includes stb_truetype (implementation), <fstream> and <iterator> at its top.
#pragma once

namespace level_end {

// >> text: glyph coverage from the TrueType font, painted like the shapes
class Lettering {
 public:
  explicit Lettering(const std::string& font_path) {
    std::ifstream in(font_path, std::ios::binary);
    bytes_.assign(std::istreambuf_iterator<char>(in), {});
    ok_ = !bytes_.empty() &&
          stbtt_InitFont(&info_, bytes_.data(), stbtt_GetFontOffsetForIndex(bytes_.data(), 0));
  }
  bool Ok() const { return ok_; }

  float Width(const std::string& text, float pixels) const {
    const float scale = stbtt_ScaleForPixelHeight(&info_, pixels);
    float width = 0;
    for (char c : text) {
      int advance = 0, bearing = 0;
      stbtt_GetCodepointHMetrics(&info_, c, &advance, &bearing);
      width += advance * scale;
    }
    return width;
  }

  // Paints `text` centred on `centre` (baseline placed so the capitals sit centred).
  void Paint(Picture& p, const std::string& text, vec2 centre, float pixels, vec4 color,
             vec2 shadow_offset = vec2(0), vec4 shadow = vec4(0)) const {
    const float scale = stbtt_ScaleForPixelHeight(&info_, pixels);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info_, &ascent, &descent, &gap);
    const float cap = ascent * scale * 0.72f;
    float x = centre.x - Width(text, pixels) / 2;
    const float baseline = centre.y + cap / 2;
    for (char c : text) {
      int w = 0, h = 0, xoff = 0, yoff = 0;
      unsigned char* bitmap =
          stbtt_GetCodepointBitmap(&info_, scale, scale, c, &w, &h, &xoff, &yoff);
      const vec2 origin(x + xoff, baseline + yoff);
      const auto cover = [&](vec2 q, vec2 at) {
        const int gx = static_cast<int>(std::floor(q.x - at.x));
        const int gy = static_cast<int>(std::floor(q.y - at.y));
        if (gx < 0 || gy < 0 || gx >= w || gy >= h) return 1.0f;
        return 0.5f - bitmap[gy * w + gx] / 255.0f;  // a distance-like value for Fill
      };
      if (shadow.a > 0) p.Fill([&](vec2 q) { return cover(q, origin + shadow_offset); }, shadow);
      p.Fill([&](vec2 q) { return cover(q, origin); }, color);
      stbtt_FreeBitmap(bitmap, nullptr);
      int advance = 0, bearing = 0;
      stbtt_GetCodepointHMetrics(&info_, c, &advance, &bearing);
      x += advance * scale;
    }
  }

 private:
  std::vector<unsigned char> bytes_;
  stbtt_fontinfo info_{};
  bool ok_ = false;
};

// >> level strip
Picture Step(unsigned face, unsigned edge, bool ring, bool check) {
  Picture p(112, 112);
  const vec2 c(56);
  if (ring) p.Fill([&](vec2 q) { return Circle(q, c, 55); }, Hex(0xffffff, 0.85f));
  p.Fill([&](vec2 q) { return Circle(q, c + vec2(0, 3), ring ? 46 : 44); }, Hex(edge));
  p.Fill([&](vec2 q) { return Circle(q, c - vec2(0, 2), ring ? 45 : 43); }, Hex(face));
  p.Fill([&](vec2 q) { return Circle(q, c - vec2(0, 16), 22); }, Hex(0xffffff, 0.16f));
  if (check)
    p.Fill(
        [&](vec2 q) {
          return std::min(Segment(q, vec2(36, 58), vec2(50, 72), 12),
                          Segment(q, vec2(50, 72), vec2(77, 42), 12));
        },
        Hex(0xffffff));
  return p;
}

Picture ChestIcon() {
  Picture p(96, 96);
  p.Fill([](vec2 q) { return RoundedBox(q, vec2(48, 58), vec2(38, 24), 6); }, Hex(0x8a4b1c));
  p.Fill([](vec2 q) { return RoundedBox(q, vec2(48, 56), vec2(34, 20), 4); }, Hex(0xc8742c));
  p.Fill([](vec2 q) { return RoundedBox(q, vec2(48, 30), vec2(38, 14), 12); }, Hex(0x8a4b1c));
  p.Fill([](vec2 q) { return RoundedBox(q, vec2(48, 30), vec2(34, 11), 10); }, Hex(0xe08a3a));
  p.Fill([](vec2 q) { return RoundedBox(q, vec2(48, 48), vec2(38, 4), 2); }, Hex(0xffc83d));
  p.Fill([](vec2 q) { return RoundedBox(q, vec2(48, 50), vec2(8, 10), 3); }, Hex(0xffc83d));
  p.Fill([](vec2 q) { return Circle(q, vec2(48, 52), 3); }, Hex(0x5a2e0e));
  return p;
}

Picture CrownIcon() {
  Picture p(96, 96);
  const auto crown = [](vec2 q) {
    // A band with three spikes; each spike is a thick segment up to a ball.
    const float band = RoundedBox(q, vec2(48, 66), vec2(36, 12), 4);
    const float left = Segment(q, vec2(16, 62), vec2(14, 28), 12);
    const float mid = Segment(q, vec2(48, 60), vec2(48, 22), 13);
    const float right = Segment(q, vec2(80, 62), vec2(82, 28), 12);
    const float body = RoundedBox(q, vec2(48, 52), vec2(32, 10), 2);
    return std::min({band, left, mid, right, body});
  };
  p.Fill([&](vec2 q) { return crown(q - vec2(0, 3)); }, Hex(0xb26a00));
  p.Fill(crown, Hex(0xffc83d));
  for (vec2 ball : {vec2(14, 24), vec2(48, 17), vec2(82, 24)})
    p.Fill([ball](vec2 q) { return Circle(q, ball, 8); }, Hex(0xff5a5f));
  p.Fill([](vec2 q) { return RoundedBox(q, vec2(48, 66), vec2(30, 3), 2); }, Hex(0xfff1b8));
  return p;
}

// Ten scene badges: a coloured disc with its own emblem.
Picture SceneBadge(int scene) {
  // One badge per scene, in the scene's colour with a picture of its look: downtown, harbour,
  // desert road, snowfield, pine forest, sunny beach, red canyon, airport, night city, speedway.
  static const unsigned kColors[10] = {0x3a8dff, 0x2f7fb8, 0xffa43a, 0x8fd3ff, 0x3c9e5a,
                                       0x00bfa5, 0xd0603a, 0x78909c, 0x3949ab, 0xef5350};
  enum Drawing { kCity, kPines, kDunes, kFlake, kWaves, kPeaks, kMoon, kParasol, kPlane, kFlag };
  static const Drawing kDrawings[10] = {kCity,    kWaves, kDunes, kFlake, kPines,
                                        kParasol, kPeaks, kPlane, kMoon,  kFlag};
  Picture p(160, 160);
  const vec2 c(80);
  p.Fill([&](vec2 q) { return Circle(q, c, 78); }, Hex(0xffffff));
  p.Fill([&](vec2 q) { return Circle(q, c, 70); }, Hex(kColors[scene]));
  p.Fill([&](vec2 q) { return Circle(q, c - vec2(0, 26), 40); }, Hex(0xffffff, 0.12f));
  const vec4 ink = Hex(0xffffff);
  switch (kDrawings[scene]) {
    case kCity:  // city: three towers
      for (int i = 0; i < 3; ++i) {
        const float h = i == 1 ? 34.0f : 24.0f;
        p.Fill(
            [&, i, h](vec2 q) { return RoundedBox(q, vec2(52 + i * 28, 104 - h), vec2(11, h), 2); },
            ink);
      }
      break;
    case kPines:  // forest: two pines
      for (float x : {62.0f, 98.0f})
        p.Fill(
            [x](vec2 q) {
              const float trunk = RoundedBox(q, vec2(x, 110), vec2(4, 10), 1);
              const vec2 d = q - vec2(x, 44);
              const float cone = std::max(std::abs(d.x) * 1.6f - d.y * 0.8f, d.y - 60);
              return std::min(trunk, std::max(cone, -d.y));
            },
            ink);
      break;
    case kDunes:  // desert: the sun over dunes
      p.Fill([&](vec2 q) { return Circle(q, vec2(80, 66), 22); }, ink);
      p.Fill([&](vec2 q) { return std::max(Circle(q, vec2(60, 150), 52), -Circle(q, c, 200)); },
             Hex(0xfff1b8));
      break;
    case kFlake:  // snow: a flake
      for (int i = 0; i < 3; ++i) {
        const float a = i * kPi / 3;
        const vec2 d(std::cos(a) * 40, std::sin(a) * 40);
        p.Fill([&](vec2 q) { return Segment(q, c - d, c + d, 9); }, ink);
      }
      p.Fill([&](vec2 q) { return Circle(q, c, 10); }, ink);
      break;
    case kWaves:  // harbour: two waves
      for (float y : {70.0f, 100.0f})
        p.Fill(
            [y](vec2 q) {
              const float wave = q.y - (y + std::sin(q.x * 0.12f) * 7);
              return std::max(std::abs(wave) - 5, Circle(q, vec2(80), 52));
            },
            ink);
      break;
    case kPeaks:  // canyon: two peaks, the second one snow-capped
      p.Fill(
          [](vec2 q) {
            const float peak1 = std::max(std::abs(q.x - 66) * 1.1f - (q.y - 44), q.y - 112);
            const float peak2 = std::max(std::abs(q.x - 102) * 1.2f - (q.y - 62), q.y - 112);
            return std::max(std::min(peak1, peak2), Circle(q, vec2(80), 66));
          },
          ink);
      p.Fill([](vec2 q) { return std::max(std::abs(q.x - 66) * 1.1f - (q.y - 44), q.y - 62); },
             Hex(0xd7ccc8));
      break;
    case kMoon:  // night: a crescent and a star
      p.Fill(
          [](vec2 q) {
            return std::max(Circle(q, vec2(74, 80), 34), -Circle(q, vec2(90, 70), 28));
          },
          ink);
      p.Fill([](vec2 q) { return Circle(q, vec2(108, 104), 6); }, ink);
      break;
    case kParasol:  // beach: a parasol under the sun
      p.Fill([](vec2 q) { return Circle(q, vec2(110, 52), 14); }, Hex(0xfff59d));
      p.Fill([](vec2 q) { return std::max(Circle(q, vec2(74, 92), 42), q.y - 88); }, ink);
      p.Fill([](vec2 q) { return Segment(q, vec2(74, 86), vec2(80, 128), 4); }, ink);
      break;
    case kPlane:  // airport: a plane seen from above
      p.Fill([](vec2 q) { return Segment(q, vec2(80, 38), vec2(80, 124), 9); }, ink);
      p.Fill([](vec2 q) { return Segment(q, vec2(36, 88), vec2(124, 88), 6); }, ink);
      p.Fill([](vec2 q) { return Segment(q, vec2(62, 120), vec2(98, 120), 5); }, ink);
      break;
    case kFlag:  // speedway: a chequered flag
      p.Fill([](vec2 q) { return Segment(q, vec2(52, 40), vec2(52, 126), 4); }, ink);
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j) {
          const vec2 centre(64 + i * 12.5f, 50 + j * 12.5f);
          p.Fill([centre](vec2 q) { return RoundedBox(q, centre, vec2(6.25f), 0); },
                 (i + j) % 2 ? Hex(0x263238) : ink);
        }
      break;
  }
  return p;
}

// >> skin-progress meter
Picture MeterPanel() {
  Picture p(512, 224);
  p.Fill([](vec2 q) { return RoundedBox(q, vec2(256, 116), vec2(252, 104), 40); }, Hex(0x1f2a44));
  p.Fill([](vec2 q) { return RoundedBox(q, vec2(256, 110), vec2(246, 98), 36); }, Hex(0x2f4068));
  p.Fill([](vec2 q) { return RoundedBox(q, vec2(256, 44), vec2(220, 22), 22); },
         Hex(0xffffff, 0.07f));
  return p;
}

Picture MeterFill() {
  Picture p(512, 56);
  p.Fill([](vec2 q) { return RoundedBox(q, vec2(256, 28), vec2(254, 26), 26); },
         [](vec2 q) {
           // Diagonal stripes over a warm gradient.
           const bool stripe = std::fmod(q.x + q.y + 512, 40.0f) < 18;
           vec4 base = glm::mix(Hex(0xffd54f), Hex(0xff8f00), q.x / 512);
           if (stripe) base = glm::mix(base, Hex(0xffffff), 0.18f);
           return base;
         });
  p.Fill([](vec2 q) { return RoundedBox(q, vec2(256, 14), vec2(240, 6), 6); }, Hex(0xffffff, 0.3f));
  return p;
}

// The coin counter's backing.
Picture Pill() {
  Picture p(330, 110);
  p.Fill([](vec2 q) { return RoundedBox(q, vec2(165, 55), vec2(163, 53), 53); },
         Hex(0x0b1220, 0.55f));
  return p;
}

// >> new-car page
Picture PageBackground() {
  Picture p(256, 512);
  p.Fill([](vec2) { return -1.0f; },
         [](vec2 q) {
           const float glow =
               std::clamp(1 - glm::length((q - vec2(128, 220)) / vec2(150, 220)), 0.0f, 1.0f);
           const float shade = glm::mix(0.62f, 1.0f, glow);
           return vec4(shade, shade, shade, 1);
         });
  return p;
}

Picture Sparkle() {
  Picture p(64, 64);
  p.Fill(
      [](vec2 q) {
        const vec2 d = glm::abs(q - vec2(32));
        // A four-pointed star: the two axes' spikes, rounded at the centre.
        return std::min(d.x * 3.2f + d.y * 0.55f - 30, d.y * 3.2f + d.x * 0.55f - 30);
      },
      Hex(0xffffff));
  p.Fill([](vec2 q) { return Circle(q, vec2(32), 7); }, Hex(0xffffff));
  return p;
}

Picture Ribbon(const Lettering& font, const std::string& title, unsigned face, unsigned edge) {
  Picture p(960, 232);
  const vec4 dark = Hex(edge);
  // Tails behind, then the band with a lighter top half.
  for (float side : {-1.0f, 1.0f})
    p.Fill(
        [side](vec2 q) {
          const vec2 d(q.x - 480 - side * 400, q.y - 140);
          const float box = RoundedBox(d, vec2(0), vec2(70, 56), 8);
          const float notch = side * d.x - (30 + std::abs(d.y) * 0.8f);  // V cut at the outer end
          return std::max(box, notch);
        },
        dark);
  p.Fill([](vec2 q) { return RoundedBox(q, vec2(480, 112), vec2(392, 78), 26); }, dark);
  p.Fill([](vec2 q) { return RoundedBox(q, vec2(480, 104), vec2(384, 72), 22); }, Hex(face));
  p.Fill([](vec2 q) { return RoundedBox(q, vec2(480, 66), vec2(360, 24), 18); },
         Hex(0xffffff, 0.18f));
  if (title.empty()) return p;  // a band for a translated label drawn over it
  float size = 104;
  while (font.Width(title, size) > 700 && size > 40) size -= 4;
  font.Paint(p, title, vec2(480, 104), size, Hex(0xffffff), vec2(0, 6), Hex(edge, 0.9f));
  return p;
}

// Every sprite of this set, by name; the titles are left out without a font.
std::vector<std::pair<std::string, Picture>> Sprites(const std::string& font_path) {
  std::vector<std::pair<std::string, Picture>> out;
  out.emplace_back("step_ahead", Step(0x55698f, 0x34425f, false, false));
  out.emplace_back("step_next", Step(0xffb300, 0xc77c00, true, false));
  out.emplace_back("step_done", Step(0x3ccf6e, 0x1f8a46, false, true));
  out.emplace_back("step_chest", ChestIcon());
  out.emplace_back("step_boss", CrownIcon());
  for (int scene = 0; scene < 10; ++scene)
    out.emplace_back("scene_" + std::to_string(scene), SceneBadge(scene));
  out.emplace_back("meter_panel", MeterPanel());
  out.emplace_back("meter_fill", MeterFill());
  out.emplace_back("pill", Pill());
  out.emplace_back("page_background", PageBackground());
  out.emplace_back("sparkle", Sparkle());
  const Lettering font(font_path);
  if (font.Ok()) {
    out.emplace_back("ribbon_orange", Ribbon(font, "", 0xff7043, 0xa8321a));
    out.emplace_back("ribbon_blue", Ribbon(font, "", 0x3a8dff, 0x1f4fa6));
    out.emplace_back("ribbon_green", Ribbon(font, "", 0x3ccf6e, 0x1f7a40));
  } else {
    std::fprintf(stderr, "spritegen: no font at %s, titles skipped\n", font_path.c_str());
  }
  return out;
}

}  // namespace level_end
