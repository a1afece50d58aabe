// Renders every car model under CONTENT/Skin/ to its icon, CONTENT/sprites/cars/<name>.png, and
// writes CONTENT/sprites/cars/icons.json with a hash of each model file the icon was drawn from,
// so a test notices an icon that no longer shows its model. Rerun it after changing a car:
//   xvfb-run -a build/tools/caricons/skidlane_caricons content
// Each car is drawn twice, over black and over white; the difference gives the icon's
// transparency, so its edges blend over any cell background. The two renders are staged in a
// temporary folder of the run's own (two runs at once never share one), removed when every icon
// is written and kept, with its path on stderr, when a run fails: they show what was drawn.
#include <stdlib.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/garage/car_icon.h"
#include "platform/backends/sdl/desktop.h"
#include "platform/core/engine.h"
#include "platform/render/bitmap.h"
#include "platform/render/camera.h"
#include "platform/render/directional_light.h"
#include "tools/cli/command_line.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRender = 512;  // drawn at twice the icon's size, then halved
constexpr int kIcon = 256;

// A fresh folder under the system's temporary one; removed at the end unless Keep() was called.
class ScratchDir {
 public:
  ScratchDir() {
    std::error_code failed;
    const fs::path base = fs::temp_directory_path(failed);
    std::string pattern =
        ((failed ? fs::path("/tmp") : base) / "skidlane-caricons-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  ~ScratchDir() {
    if (path_.empty()) return;
    if (keep_) {
      std::fprintf(stderr, "caricons: the renders are kept in %s\n", path_.c_str());
      return;
    }
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  // Empty when the folder could not be made.
  const fs::path& path() const { return path_; }
  void Keep() { keep_ = true; }

 private:
  fs::path path_;
  bool keep_ = false;
};

// Draws the model over one background colour into `out`.
bool Render(const fs::path& content, const std::string& name, float background,
            const fs::path& out) {
  platform::Engine engine({.content_root = content});
  platform::DesktopOptions desktop;
  desktop.width = kRender;
  desktop.height = kRender;
  desktop.screenshot = out;
  desktop.screenshot_frames = 3;
  desktop.title = "caricons";
  desktop.setup = [&](platform::Engine& opened) {
    using namespace platform;
    SceneObject& eye = opened.CreateObject("Icon Camera");
    // A three-quarter view from the front right, a little from above.
    eye.GetTransform().SetPosition({5.2f, 3.3f, 6.4f});
    eye.GetTransform().SetEuler({20, -140, 0});
    Camera& camera = eye.AddComponent<Camera>();
    camera.main = true;
    camera.field_of_view = 30;
    camera.draw_sky = false;
    camera.clear_color = Color(background, background, background, 1);
    SceneObject& sun = opened.CreateObject("Icon Sun");
    sun.GetTransform().SetEuler({50, -150, 0});
    DirectionalLight& light = sun.AddComponent<DirectionalLight>();
    light.shadows = false;
    Result<SceneObject*> car = opened.Instantiate("Skin/" + name);
    if (!car) {
      std::fprintf(stderr, "caricons: %s: %s\n", name.c_str(), car.error().c_str());
      return false;
    }
    (*car)->GetTransform().SetPosition({0, -0.75f, 0});
    return true;
  };
  return platform::RunDesktop(engine, desktop) == 0;
}

// The icon from the two renders: alpha from their difference, colour from the black one
// (which is the colour times alpha), halved to the icon size.
platform::Bitmap Matte(const platform::Bitmap& black, const platform::Bitmap& white) {
  platform::Bitmap icon;
  icon.width = kIcon;
  icon.height = kIcon;
  icon.pixels.assign(static_cast<std::size_t>(kIcon) * kIcon * 4, 0);
  const int scale = black.width / kIcon;
  for (int y = 0; y < kIcon; ++y)
    for (int x = 0; x < kIcon; ++x) {
      float sum[4] = {0, 0, 0, 0};
      for (int sy = 0; sy < scale; ++sy)
        for (int sx = 0; sx < scale; ++sx) {
          const std::size_t at =
              (static_cast<std::size_t>(y * scale + sy) * black.width + x * scale + sx) * 4;
          float alpha = 0;
          for (int c = 0; c < 3; ++c)
            alpha += 1 - (white.pixels[at + c] - black.pixels[at + c]) / 255.0f;
          alpha = std::clamp(alpha / 3, 0.0f, 1.0f);
          for (int c = 0; c < 3; ++c) sum[c] += black.pixels[at + c] / 255.0f;
          sum[3] += alpha;
        }
      const float n = static_cast<float>(scale * scale);
      const float alpha = sum[3] / n;
      const std::size_t out = (static_cast<std::size_t>(y) * kIcon + x) * 4;
      for (int c = 0; c < 3; ++c) {
        const float straight = alpha > 0.004f ? (sum[c] / n) / alpha : 0;
        icon.pixels[out + c] =
            static_cast<std::uint8_t>(std::clamp(straight, 0.0f, 1.0f) * 255 + 0.5f);
      }
      icon.pixels[out + 3] = static_cast<std::uint8_t>(alpha * 255 + 0.5f);
    }
  return icon;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Draws every car model's garage icon into CONTENT/sprites/cars/.",
               "skidlane_caricons"};
  cli::AddVersion(app);
  std::string content_text;
  app.add_option("content", content_text, "The content folder, e.g. content")
      ->required()
      ->check(CLI::ExistingDirectory);
  if (std::optional<int> done = cli::Parse(app, argc, argv)) return *done;
  const fs::path content = content_text;
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(content / "Skin"))
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  if (names.empty()) {
    std::fprintf(stderr, "caricons: no car models under %s\n", (content / "Skin").c_str());
    return 1;
  }
  const fs::path out_dir = content / "sprites" / "cars";
  fs::create_directories(out_dir);
  ScratchDir scratch_dir;
  if (scratch_dir.path().empty()) {
    std::fprintf(stderr, "caricons: no temporary folder for the renders\n");
    return 1;
  }
  const fs::path& scratch = scratch_dir.path();

  std::map<std::string, std::string> hashes;
  for (const std::string& name : names) {
    const fs::path black_png = scratch / (name + "-black.png");
    const fs::path white_png = scratch / (name + "-white.png");
    if (!Render(content, name, 0, black_png) || !Render(content, name, 1, white_png)) {
      std::fprintf(stderr, "caricons: %s could not be drawn\n", name.c_str());
      scratch_dir.Keep();
      return 1;
    }
    platform::Result<platform::Bitmap> black = platform::LoadPng(black_png);
    platform::Result<platform::Bitmap> white = platform::LoadPng(white_png);
    if (!black || !white || black->width != kRender || black->height != kRender ||
        white->width != kRender || white->height != kRender) {
      std::fprintf(stderr, "caricons: the renders of %s are not %d x %d pictures\n", name.c_str(),
                   kRender, kRender);
      scratch_dir.Keep();
      return 1;
    }
    const fs::path icon_path = out_dir / (name + ".png");
    if (platform::Status written = platform::WritePng(icon_path, Matte(*black, *white)); !written) {
      std::fprintf(stderr, "caricons: %s\n", written.error().c_str());
      return 1;
    }
    platform::Result<std::string> hash = skidlane::CarIcon::ModelHash(content, name);
    if (!hash) {
      std::fprintf(stderr, "caricons: %s\n", hash.error().c_str());
      return 1;
    }
    hashes[name] = *hash;
    std::printf("%s\n", icon_path.c_str());
  }
  std::ofstream manifest(out_dir / "icons.json", std::ios::binary);
  manifest << "{\n";
  std::size_t i = 0;
  for (const auto& [name, hash] : hashes)
    manifest << "  \"" << name << "\": \"" << hash << "\"" << (++i < hashes.size() ? "," : "")
             << "\n";
  manifest << "}\n";
  manifest.close();
  if (!manifest) {
    std::fprintf(stderr, "caricons: %s could not be written\n", (out_dir / "icons.json").c_str());
    return 1;
  }
  return 0;
}
