// The nine wheel trails as a player sees them: the real program on a virtual display, the fixture
// level as level 1, one straight shot, and the frame a third of a second into the drift, on the
// smallest phone, at low quality (a weak phone: a third of the particles, half the pixels) and at
// high. Each trail is shot once equipped and once with an empty effect in its place: the pixels
// that differ are the trail's. Every trail must cover at least half of what smoke covers, and no
// two may look alike.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/render/bitmap.h"
#include "screenshots/screenshot_support.h"

using namespace platform;
using namespace testing_support;

namespace {

constexpr int kTrails = 9;
const char* const kNames[kTrails] = {"smoke",  "ice",       "rainbow", "fire", "stars",
                                     "hearts", "lightning", "bubbles", "neon"};
// Start, aim straight ahead, let go at 1.5 s; frame 112 (60 a second) is mid-drift, the car
// swung across the road with its tracks behind it.
constexpr const char* kShot =
    "0.3 press 0.5 0.55\n0.4 release\n1.0 press 0.5 0.55\n1.2 move 0.5 0.55\n1.5 release\n";
constexpr int kFrame = 112;
// In a channel, a pixel this much brighter or darker than without the trail is the trail's.
constexpr float kThreshold = 25.0f / 255;
// Mean colours closer than this (0..255 a channel) read as the same trail at a glance.
constexpr double kMinDistance = 45;

struct Look {
  int pixels = 0;
  std::array<double, 3> mean{0, 0, 0};  // 0..255 a channel
  std::array<int, 6> hues{};            // colourful pixels by hue sector, red first
};

double Distance(const Look& a, const Look& b) {
  double sum = 0;
  for (int c = 0; c < 3; ++c) sum += (a.mean[c] - b.mean[c]) * (a.mean[c] - b.mean[c]);
  return std::sqrt(sum);
}

// Hue in degrees and saturation (0..1) of a colour.
void HueOf(const Color& c, double& hue, double& saturation) {
  const double high = std::max({c.r, c.g, c.b}), low = std::min({c.r, c.g, c.b});
  saturation = high > 0 ? (high - low) / high : 0;
  hue = 0;
  if (high - low < 1e-6) return;
  if (high == c.r)
    hue = 60 * std::fmod((c.g - c.b) / (high - low) + 6, 6.0);
  else if (high == c.g)
    hue = 60 * ((c.b - c.r) / (high - low) + 2);
  else
    hue = 60 * ((c.r - c.g) / (high - low) + 4);
}

Look Measure(const Bitmap& empty, const Bitmap& shot) {
  Look look;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      const Color c = shot.At(x, y), base = empty.At(x, y);
      if (std::max({std::abs(c.r - base.r), std::abs(c.g - base.g), std::abs(c.b - base.b)}) <=
          kThreshold)
        continue;
      ++look.pixels;
      look.mean[0] += c.r * 255;
      look.mean[1] += c.g * 255;
      look.mean[2] += c.b * 255;
      double hue = 0, saturation = 0;
      HueOf(c, hue, saturation);
      if (saturation > 0.35 && std::max({c.r, c.g, c.b}) > 0.3f)
        ++look.hues[static_cast<std::size_t>(std::fmod(hue + 30, 360.0) / 60)];
    }
  if (look.pixels > 0)
    for (double& channel : look.mean) channel /= look.pixels;
  return look;
}

class TrailScreenshot : public ::testing::TestWithParam<const char*> {
 protected:
  // Ten content folders of links to the real content, each with the fixture as level 1 and,
  // as Trail_1 (the trail a new player has on), an empty effect or one of the nine.
  static void SetUpTestSuite() {
    if (!OnPath("xvfb-run")) return;
    dir_ = fs::temp_directory_path() / ("skidlane_trails_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    const fs::path source = SKIDLANE_SOURCE_CONTENT;
    for (int variant = 0; variant <= kTrails; ++variant) {
      const fs::path root = dir_ / ("content_" + std::to_string(variant));
      fs::create_directories(root);
      for (const fs::directory_entry& entry : fs::directory_iterator(source)) {
        const std::string name = entry.path().filename().string();
        if (name == "Level" || name == "trails") {
          fs::create_directories(root / name);
          for (const fs::directory_entry& file : fs::directory_iterator(entry.path()))
            fs::create_symlink(file.path(), root / name / file.path().filename());
        } else {
          fs::create_symlink(entry.path(), root / name);
        }
      }
      fs::remove(root / "Level" / "Level1_1.json");
      fs::copy_file(fs::path(SKIDLANE_TESTS_DIR) / "fixtures" / "Level" / "Fixture_One.json",
                    root / "Level" / "Level1_1.json");
      fs::remove(root / "trails" / "Trail_1.json");
      if (variant == 0)
        std::ofstream(root / "trails" / "Trail_1.json")
            << R"({"name": "Trail_1", "children": [{"name": "Particles"}, {"name": "Trail"}]})";
      else
        fs::copy_file(source / "trails" / ("Trail_" + std::to_string(variant) + ".json"),
                      root / "trails" / "Trail_1.json");
    }
    std::ofstream(dir_ / "shot.txt") << kShot;
  }
  static void TearDownTestSuite() {
    // Kept when a test fails, so the frames can be looked at.
    if (!dir_.empty() && !::testing::UnitTest::GetInstance()->Failed()) fs::remove_all(dir_);
  }

  void SetUp() override {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
  }

  // The empty frame first, then the nine trails in order, at `quality`; false (with a failure)
  // if a run failed. The ten runs go side by side, each a program on a display of its own.
  static bool Frames(const std::string& quality, std::vector<Bitmap>& frames) {
    const auto name = [&](int variant, const char* kind, const char* ending) {
      return dir_ / (std::string(kind) + "_" + quality + "_" + std::to_string(variant) + ending);
    };
    std::vector<int> codes(kTrails + 1, -1);
    std::vector<std::thread> runs;
    for (int variant = 0; variant <= kTrails; ++variant)
      runs.emplace_back([&, variant] {
        codes[variant] = RunProgram(
            "--content " + Quoted(dir_ / ("content_" + std::to_string(variant))) + " --data-dir " +
                Quoted(name(variant, "data", "")) + " --window 750x1334 --quality " + quality +
                " --script " + Quoted(dir_ / "shot.txt") + " --after-frames " +
                std::to_string(kFrame) + " --drawn-frames 2 --screenshot " +
                Quoted(name(variant, "shot", ".png")),
            name(variant, "out", ".txt"));
      });
    for (std::thread& run : runs) run.join();
    for (int variant = 0; variant <= kTrails; ++variant) {
      if (codes[variant] != 0) {
        ADD_FAILURE() << "run " << variant << " exit code " << codes[variant] << ": "
                      << ReadText(name(variant, "out", ".txt"));
        return false;
      }
      Result<Bitmap> shot = LoadPng(name(variant, "shot", ".png"));
      if (!shot) {
        ADD_FAILURE() << shot.error();
        return false;
      }
      frames.push_back(std::move(*shot));
    }
    return true;
  }

  static std::vector<Look> Looks(const std::string& quality) {
    std::vector<Bitmap> frames;
    std::vector<Look> looks;
    if (!Frames(quality, frames)) return looks;
    for (int trail = 1; trail <= kTrails; ++trail) {
      looks.push_back(Measure(frames[0], frames[trail]));
      const Look& l = looks.back();
      std::printf("Trail_%d %-9s %6d pixels, mean colour %3.0f %3.0f %3.0f\n", trail,
                  kNames[trail - 1], l.pixels, l.mean[0], l.mean[1], l.mean[2]);
    }
    return looks;
  }

  static fs::path dir_;
};

fs::path TrailScreenshot::dir_;

TEST_P(TrailScreenshot, EveryTrailCoversHalfOfWhatSmokeCoversAndNoTwoLookAlike) {
  const std::vector<Look> looks = Looks(GetParam());
  ASSERT_EQ(looks.size(), static_cast<std::size_t>(kTrails));
  const Look& smoke = looks[0];
  ASSERT_GT(smoke.pixels, 2000) << "smoke barely shows: the shot no longer drifts in sight";
  for (int trail = 1; trail < kTrails; ++trail)
    EXPECT_GE(looks[trail].pixels, smoke.pixels / 2)
        << kNames[trail] << " covers " << looks[trail].pixels << " pixels, smoke " << smoke.pixels;
  for (int a = 0; a < kTrails; ++a)
    for (int b = a + 1; b < kTrails; ++b)
      EXPECT_GE(Distance(looks[a], looks[b]), kMinDistance) << kNames[a] << " and " << kNames[b];

  // Rainbow shows its colours: a fair share of its pixels in at least five of the six hues.
  const Look& rainbow = looks[2];
  const int bands = static_cast<int>(std::count_if(rainbow.hues.begin(), rainbow.hues.end(),
                                                   [&](int n) { return n > rainbow.pixels / 30; }));
  EXPECT_GE(bands, 5) << "red, yellow, green, cyan, blue, magenta: " << rainbow.hues[0] << " "
                      << rainbow.hues[1] << " " << rainbow.hues[2] << " " << rainbow.hues[3] << " "
                      << rainbow.hues[4] << " " << rainbow.hues[5];
  // Fire is orange: red ahead of green ahead of blue, well apart.
  const Look& fire = looks[3];
  EXPECT_GT(fire.mean[0], fire.mean[1] + 50);
  EXPECT_GT(fire.mean[1], fire.mean[2] + 25);
  // Lightning is bright: lighter than every other trail.
  const auto light = [](const Look& l) { return l.mean[0] + l.mean[1] + l.mean[2]; };
  for (int trail = 0; trail < kTrails; ++trail) {
    if (trail == 6) continue;
    EXPECT_GT(light(looks[6]), light(looks[trail])) << kNames[trail];
  }
}

INSTANTIATE_TEST_SUITE_P(Qualities, TrailScreenshot, ::testing::Values("low", "high"),
                         [](const ::testing::TestParamInfo<const char*>& quality) {
                           return std::string(quality.param);
                         });

}  // namespace
