// Draws the user-interface sprites (buttons, panels, coin, icons) as anti-aliased vector
// shapes and writes them as PNGs. Change a shape here and rerun:
//   build/tools/spritegen/skidlane_spritegen content/sprites
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <glm/glm.hpp>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/cli/command_line.h"

namespace {

using glm::vec2;
using glm::vec4;

// Only Rays() uses this, for the wedge angle and to shift atan2 results above zero.
constexpr float kPi = 3.14159265358979f;

// >> signed distances, in pixels; negative inside
float Circle(vec2 p, vec2 c, float r) {
  // Points on the rim give 0 and the centre gives -r, so adding or subtracting a number from the
  // result shrinks or grows the circle by that many pixels.
  return glm::length(p - c) - r;
}

// `half` is the full half extent with the corners included: the box is shrunk by `radius`,
// measured, then grown again. With half (124, 50) and radius 26, a point 124 right of the centre
// has q = (26, -24), so 26 + 0 - 26 = 0, exactly on the edge. Keep `radius` no larger than the
// smaller half extent, or the sides no longer reach the box edge.
float RoundedBox(vec2 p, vec2 c, vec2 half, float radius) {
  const vec2 q = glm::abs(p - c) - half + vec2(radius);
  // The first term measures points beyond the shrunken box, the second points within it; at most
  // one of them is non-zero.
  return glm::length(glm::max(q, vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// `width` is the whole stroke width, so the shape reaches width / 2 past both end points.
float Segment(vec2 p, vec2 a, vec2 b, float width) {
  const vec2 pa = p - a, ba = b - a;
  // The clamp pins the nearest point to the segment, which gives the stroke round caps. `a` and
  // `b` must differ, because their squared distance is the divisor.
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - width * 0.5f;
}

// Turns a distance into a one-pixel ramp: -0.5 or less gives 1, 0 gives 0.5, and 0.5 or more gives
// 0. Shapes must return distances in real pixels; a scaled distance would blur or harden the edge.
float Coverage(float distance) {
  return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

// >> canvas: straight (not premultiplied) RGBA, y down as PNG rows are
class Picture {
 public:
  // The canvas starts fully transparent, so whatever no Fill reaches stays see-through in the PNG.
  Picture(int width, int height)
      : width_(width), height_(height), pixels_(width * height, vec4(0)) {}
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Paints `color` where the shape covers the pixel centre, blended over what is there.
  void Fill(const std::function<float(vec2)>& shape, const std::function<vec4(vec2)>& color) {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        // Sampling at the centre keeps edges on whole coordinates sharp. For a left edge at x = 4,
        // pixel 3 samples 3.5 (distance 0.5, coverage 0) and pixel 4 samples 4.5 (distance -0.5,
        // coverage 1).
        const vec2 p(x + 0.5f, y + 0.5f);
        const float cover = Coverage(shape(p));
        if (cover <= 0) continue;
        vec4 src = color(p);
        src.a *= cover;
        vec4& dst = pixels_[y * width_ + x];
        // Source-over blending: the old pixel shows through only as far as the new one leaves
        // room.
        const float out_a = src.a + dst.a * (1 - src.a);
        // Both alphas can be zero, as at the rim of a glow that fades to nothing over an empty
        // canvas; the division below needs this guard.
        if (out_a <= 0) continue;
        // Dividing by the resulting alpha brings the colour back to straight form. A half-covered
        // edge over an empty pixel gives rgb * 0.5 / 0.5, the full colour at alpha 0.5, so no dark
        // fringe appears.
        const glm::vec3 rgb =
            (glm::vec3(src) * src.a + glm::vec3(dst) * dst.a * (1 - src.a)) / out_a;
        dst = vec4(rgb, out_a);
      }
  }
  void Fill(const std::function<float(vec2)>& shape, vec4 color) {
    Fill(shape, [color](vec2) { return color; });
  }

  // Returns false when the PNG cannot be written. It creates no directories, so the target folder
  // has to exist beforehand.
  bool Save(const std::string& path) const {
    // Channels are clamped and rounded to the nearest byte, so 0.5 becomes 128 rather than 127.
    std::vector<unsigned char> bytes(pixels_.size() * 4);
    for (std::size_t i = 0; i < pixels_.size(); ++i)
      for (int c = 0; c < 4; ++c)
        bytes[i * 4 + c] =
            static_cast<unsigned char>(std::lround(std::clamp(pixels_[i][c], 0.0f, 1.0f) * 255));
    return stbi_write_png(path.c_str(), width_, height_, 4, bytes.data(), width_ * 4) != 0;
  }

 private:
  int width_, height_;
  // Row by row from the top: pixel (x, y) is at y * width_ + x.
  std::vector<vec4> pixels_;
};

// `rgb` is packed as 0xRRGGBB, so 0x1f8a46 gives 31, 138 and 70 over 255. Bits above the low 24
// are ignored; alpha comes only from the second argument.
vec4 Hex(unsigned rgb, float alpha = 1) {
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, alpha};
}

// >> sprites

Picture Button(unsigned face, unsigned edge) {
  Picture p(256, 112);
  const vec2 c(128, 56);
  // Painted first and set lower: it spans y 10 to 110 while the face spans 4 to 102, leaving an
  // 8-pixel lip below the face.
  p.Fill([&](vec2 q) { return RoundedBox(q, c + vec2(0, 4), vec2(124, 50), 26); }, Hex(edge));
  p.Fill([&](vec2 q) { return RoundedBox(q, c - vec2(0, 3), vec2(124, 49), 26); }, Hex(face));
  // A soft highlight on the upper half.
  p.Fill([&](vec2 q) { return RoundedBox(q, c - vec2(0, 22), vec2(108, 16), 16); },
         Hex(0xffffff, 0.22f));
  return p;
}

// The keyboard focus ring: a white rounded outline of a button's shape, drawn a little larger
// than the chosen control and tinted.
Picture FocusRing() {
  Picture p(256, 112);
  const vec2 c(128, 56);
  // The absolute value turns the filled box into its outline, and subtracting 6 makes that a
  // stroke 12 pixels wide. It reaches from x 2 to 254 and y 2 to 110, just inside the canvas.
  p.Fill([&](vec2 q) { return std::abs(RoundedBox(q, c, vec2(120, 48), 34)) - 6; }, Hex(0xffffff));
  return p;
}

Picture Panel() {
  Picture p(256, 256);
  p.Fill([](vec2 q) { return RoundedBox(q, vec2(128), vec2(126), 36); }, Hex(0x2b3a55));
  // The inner box is 8 pixels smaller on each side, so the darker box beneath stays visible as a
  // border.
  p.Fill([](vec2 q) { return RoundedBox(q, vec2(128), vec2(118), 30); }, Hex(0xf4f6fb));
  return p;
}

Picture White() {
  Picture p(16, 16);
  // A constant distance of -1 gives full coverage everywhere, border pixels included.
  p.Fill([](vec2) { return -1.0f; }, Hex(0xffffff));
  return p;
}

Picture Dot() {
  Picture p(128, 128);
  p.Fill([](vec2 q) { return Circle(q, vec2(64), 62); }, Hex(0xffffff));
  return p;
}

Picture Coin() {
  Picture p(128, 128);
  const vec2 c(64);
  p.Fill([&](vec2 q) { return Circle(q, c, 62); }, Hex(0xc98a0b));
  // Raised by 3 pixels over the darker disc, which leaves a rim of 3 pixels at the top and 9 at
  // the bottom.
  p.Fill([&](vec2 q) { return Circle(q, c - vec2(0, 3), 56); }, Hex(0xffc83d));
  // A ring between radii 36 and 44, by the same absolute-value step as in FocusRing().
  p.Fill([&](vec2 q) { return std::abs(Circle(q, c - vec2(0, 3), 40)) - 4; }, Hex(0xe9a614));
  p.Fill([&](vec2 q) { return RoundedBox(q, c - vec2(0, 3), vec2(9, 24), 5); }, Hex(0xfff1b8));
  return p;
}

Picture Car() {
  Picture p(192, 128);
  const vec4 body = Hex(0xffffff);
  p.Fill([](vec2 q) { return RoundedBox(q, vec2(96, 74), vec2(86, 24), 16); }, body);
  p.Fill([](vec2 q) { return RoundedBox(q, vec2(92, 46), vec2(48, 22), 18); }, body);
  p.Fill([](vec2 q) { return RoundedBox(q, vec2(76, 46), vec2(18, 12), 5); }, Hex(0x9fb4d6));
  p.Fill([](vec2 q) { return RoundedBox(q, vec2(114, 46), vec2(18, 12), 5); }, Hex(0x9fb4d6));
  // The wheels come last because they overlap the body: they start at y 80, and the body ends at
  // 98.
  for (float x : {50.0f, 142.0f}) {
    p.Fill([x](vec2 q) { return Circle(q, vec2(x, 100), 20); }, Hex(0x22262e));
    p.Fill([x](vec2 q) { return Circle(q, vec2(x, 100), 8); }, Hex(0xc9ced6));
  }
  return p;
}

Picture Gear() {
  Picture p(128, 128);
  const vec2 c(64);
  p.Fill(
      [&](vec2 q) {
        const vec2 d = q - c;
        // The jump of atan2 between -pi and pi leaves no seam, since the cosine of eight times the
        // angle is equal on both sides.
        const float angle = std::atan2(d.y, d.x);
        // Eight teeth: the radius steps between 44 and 58 with rounded flanks.
        const float tooth = std::clamp(std::cos(angle * 8) * 3.0f, -1.0f, 1.0f);
        const float radius = 51 + 7 * tooth;
        // The larger of two distances is the overlap of two shapes: inside the toothed outline and
        // outside a hole of radius 20.
        return std::max(glm::length(d) - radius, 20 - glm::length(d));
      },
      Hex(0xffffff));
  return p;
}

Picture Close() {
  Picture p(128, 128);
  p.Fill(
      [](vec2 q) {
        // The smaller of two distances joins the strokes into one shape, so their crossing is
        // blended once.
        return std::min(Segment(q, vec2(28), vec2(100), 20),
                        Segment(q, vec2(100, 28), vec2(28, 100), 20));
      },
      Hex(0xffffff));
  return p;
}

Picture Back() {
  Picture p(128, 128);
  p.Fill(
      [](vec2 q) {
        // All three strokes start at (34, 64), so their round caps merge into one tip.
        const float shaft = Segment(q, vec2(34, 64), vec2(100, 64), 20);
        const float upper = Segment(q, vec2(34, 64), vec2(66, 32), 20);
        const float lower = Segment(q, vec2(34, 64), vec2(66, 96), 20);
        return std::min({shaft, upper, lower});
      },
      Hex(0xffffff));
  return p;
}

Picture Rays() {
  Picture p(512, 512);
  const vec2 c(256);
  p.Fill(
      [&](vec2 q) {
        const vec2 d = q - c;
        const float length = glm::length(d);
        // The wedges narrow to nothing at the centre, so the middle pixels are filled outright.
        if (length < 1) return -1.0f;
        // Twelve wedges; the distance to a wedge edge is its angle gap times the radius.
        const float angle = std::atan2(d.y, d.x);
        const float sector = 2 * kPi / 12;
        // Adding a full turn keeps the operand positive, as fmod would otherwise return negative
        // remainders. Subtracting half a sector then measures the angle from the middle of the
        // 30-degree sector.
        const float within = std::fmod(angle + 2 * kPi, sector) - sector * 0.5f;
        // Each wedge reaches 0.22 of a sector, 6.6 degrees, to either side of its middle; at
        // radius 100 that is about 11.5 pixels.
        const float wedge = std::abs(within) * length - sector * 0.22f * length;
        return std::max(wedge, length - 254);
      },
      [&](vec2 q) {
        // Alpha stays at 1 up to about 26 pixels from the centre, then falls steadily to about
        // 0.11 at the outer cut.
        return Hex(0xfff4c2, std::clamp(1.1f - glm::length(q - c) / 256, 0.0f, 1.0f));
      });
  return p;
}

Picture Bar(unsigned color) {
  Picture p(512, 48);
  // The radius equals the half height, which makes both ends semicircles.
  p.Fill([](vec2 q) { return RoundedBox(q, vec2(256, 24), vec2(254, 22), 22); }, Hex(color));
  return p;
}

Picture Check() {
  Picture p(128, 128);
  p.Fill(
      [](vec2 q) {
        return std::min(Segment(q, vec2(26, 66), vec2(52, 92), 20),
                        Segment(q, vec2(52, 92), vec2(104, 36), 20));
      },
      Hex(0xffffff));
  return p;
}

#include "garage_sprites.h"
#include "level_end_sprites.h"
#include "play_sprites.h"
#include "reward_sprites.h"
// After the reward sprites: the icon borrows their polygon.
#include "app_icon.h"
#include "settings_sprites.h"

}  // namespace

// The menu icon at every hicolor size, as a theme tree under `folder`.
static int WriteAppIcons(const std::string& folder) {
  for (const int size : app_icon::kSizes) {
    const std::string dir =
        folder + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
    std::error_code error;
    // The error_code overload reports failure instead of throwing, and a directory that already
    // exists is no error.
    std::filesystem::create_directories(dir, error);
    const std::string path = dir + "/skidlane.png";
    // A failed directory skips the drawing. The first failure ends the run, and icons already
    // written stay on disk.
    if (error || !app_icon::Icon(size).Save(path)) {
      std::fprintf(stderr, "spritegen: cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s (%d x %d)\n", path.c_str(), size, size);
  }
  return 0;
}

// The web app's icons (its manifest names these sizes; 180 is the home-screen icon Safari asks
// for), flat in `folder`.
static int WriteWebIcons(const std::string& folder) {
  std::error_code error;
  // Done once before the loop; a failure is reported there against the first icon's path.
  std::filesystem::create_directories(folder, error);
  for (const int size : {180, 192, 512}) {
    const std::string path = folder + "/icon-" + std::to_string(size) + ".png";
    if (error || !app_icon::Icon(size).Save(path)) {
      std::fprintf(stderr, "spritegen: cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s (%d x %d)\n", path.c_str(), size, size);
  }
  return 0;
}

int main(int argc, char** argv) {
  CLI::App app{"Draws the user-interface sprites as PNGs into FOLDER (e.g. content/sprites).",
               "skidlane_spritegen"};
  cli::AddVersion(app);
  std::string folder, icons, web_icons;
  // The level-end sprites set their digits in the game's face, as the system has it.
  std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  app.add_option("folder", folder, "Folder for the sprites, e.g. content/sprites");
  app.add_option("--app-icons", icons,
                 "Write the menu icon at every size as an icon theme tree here instead, e.g. "
                 "packaging/icons");
  app.add_option("--web-icons", web_icons,
                 "Write the web app's icons here instead, e.g. packaging/web/icons");
  app.add_option("--font", font, "TrueType font for the lettered sprites (fonts-dejavu-core)")
      ->check(CLI::ExistingFile)
      ->capture_default_str();
  // A value here means the run is over, and it becomes the exit code.
  if (std::optional<int> done = cli::Parse(app, argc, argv)) return *done;
  // Each test counts as 0 or 1, so the sum is the number of destinations given.
  if (!folder.empty() + !icons.empty() + !web_icons.empty() > 1)
    return cli::UsageError(app, "give one of a sprite folder, --app-icons or --web-icons");
  if (!icons.empty()) return WriteAppIcons(icons);
  if (!web_icons.empty()) return WriteWebIcons(web_icons);
  if (folder.empty()) return cli::UsageError(app, "name the folder for the sprites");
  struct Entry {
    const char* name;
    Picture picture;
  };
  // These pictures are all drawn in memory before the first file is written.
  const Entry sprites[] = {
      {"button_green", Button(0x3ccf6e, 0x1f8a46)},
      {"button_blue", Button(0x3a8dff, 0x1f56b3)},
      {"button_orange", Button(0xffa43a, 0xc76a12)},
      {"focus_ring", FocusRing()},
      {"panel", Panel()},
      {"white", White()},
      {"dot", Dot()},
      {"coin", Coin()},
      {"icon_car", Car()},
      {"icon_settings", Gear()},
      {"icon_close", Close()},
      {"icon_back", Back()},
      {"icon_check", Check()},
      {"rays", Rays()},
      {"bar_back", Bar(0x1d2433)},
      {"bar_fill", Bar(0xffffff)},
      // The desktop window's own icon, the menu icon's art.
      {"app_icon", app_icon::Icon(128)},
  };
  for (const Entry& sprite : sprites) {
    const std::string path = folder + "/" + sprite.name + ".png";
    if (!sprite.picture.Save(path)) {
      std::fprintf(stderr, "spritegen: cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s (%d x %d)\n", path.c_str(), sprite.picture.Width(), sprite.picture.Height());
  }
  // This and the following groups write into the same folder, so a name repeated in a later group
  // would overwrite the earlier file.
  for (const auto& [name, picture] : settings::Sprites()) {
    const std::string path = folder + "/" + name + ".png";
    if (!picture.Save(path)) {
      std::fprintf(stderr, "spritegen: cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s (%d x %d)\n", path.c_str(), picture.Width(), picture.Height());
  }
  for (const auto& [name, picture] : rewards::Sprites()) {
    const std::string path = folder + "/" + name + ".png";
    if (!picture.Save(path)) {
      std::fprintf(stderr, "spritegen: cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s (%d x %d)\n", path.c_str(), picture.Width(), picture.Height());
  }
  for (const auto& [name, picture] : garage::Sprites()) {
    const std::string path = folder + "/" + name + ".png";
    if (!picture.Save(path)) {
      std::fprintf(stderr, "spritegen: cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s (%d x %d)\n", path.c_str(), picture.Width(), picture.Height());
  }
  for (const auto& [name, picture] : play::Sprites()) {
    const std::string path = folder + "/" + name + ".png";
    if (!picture.Save(path)) {
      std::fprintf(stderr, "spritegen: cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s (%d x %d)\n", path.c_str(), picture.Width(), picture.Height());
  }
  // The only group that receives the font path.
  for (const auto& [name, picture] : level_end::Sprites(font)) {
    const std::string path = folder + "/" + name + ".png";
    if (!picture.Save(path)) {
      std::fprintf(stderr, "spritegen: cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s (%d x %d)\n", path.c_str(), picture.Width(), picture.Height());
  }
  return 0;
}
