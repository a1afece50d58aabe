// The game as a player sees it: the real program on a virtual display, a fixture level as the
// first level, touches from a script, and questions a person would answer looking at the
// picture (is the label there, which side are the aim marks on, is the car in the slot).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/render/bitmap.h"
#include "screenshots/screenshot_support.h"

using namespace platform;
using namespace testing_support;

namespace {

// 60 frames a second: a screenshot after N frames shows the game at N / 60 s.
constexpr const char* kStartTap =
    "0.3 press 0.5 0.55\n"
    "0.4 release\n";

std::string AimScript(float x) {
  return std::string(kStartTap) +
         "1.0 press 0.5 0.55\n"
         "1.2 move " +
         std::to_string(0.5f + (x - 0.5f) * 0.5f) +
         " 0.55\n"
         "1.4 move " +
         std::to_string(x) + " 0.55\n";
}

std::string ShotScript(float x) {
  return AimScript(x) + "1.5 release\n";
}

bool White(const Color& c) {
  return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
}

class GameScreenshot : public ::testing::Test {
 protected:
  // One copy of the content for the suite, with the fixture level as the first level.
  static void SetUpTestSuite() {
    content_ = fs::temp_directory_path() / ("skidlane_game_content_" + std::to_string(getpid()));
    fs::remove_all(content_);
    fs::copy(SKIDLANE_SOURCE_CONTENT, content_, fs::copy_options::recursive);
    fs::create_directories(content_ / "Level");
    fs::copy_file(fs::path(SKIDLANE_TESTS_DIR) / "fixtures" / "Level" / "Fixture_One.json",
                  content_ / "Level" / "Level1_1.json", fs::copy_options::overwrite_existing);
  }
  static void TearDownTestSuite() { fs::remove_all(content_); }

  void SetUp() override {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("skidlane_game_" + std::string(info->name()) + "_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // Kept when a test fails, so the pictures can be looked at.
    if (!dir_.empty() && !HasFailure()) fs::remove_all(dir_);
  }

  // A screenshot of the game after `frames` frames with the touches of `script` (none if
  // empty), on a fresh save, in a phone-shaped window unless `extra` says otherwise.
  Result<Bitmap> Shot(const std::string& name, int frames, const std::string& script,
                      const std::string& extra = "--window 540x960") {
    std::string arguments = "--content " + Quoted(content_) + " --data-dir " +
                            Quoted(dir_ / ("data_" + name)) + " --after-frames " +
                            std::to_string(frames) + " --screenshot " +
                            Quoted(dir_ / (name + ".png")) + " " + extra;
    if (!script.empty()) {
      std::ofstream(dir_ / (name + ".txt")) << script;
      arguments += " --script " + Quoted(dir_ / (name + ".txt"));
    }
    const int code = RunProgram(arguments, dir_ / (name + ".out"));
    output_ = ReadText(dir_ / (name + ".out"));
    if (code != 0) return Error{"exit code " + std::to_string(code) + ": " + output_};
    return LoadPng(dir_ / (name + ".png"));
  }

  static fs::path content_;
  fs::path dir_;
  std::string output_;
};

fs::path GameScreenshot::content_;

TEST_F(GameScreenshot, HomeScreenShowsTheLevelLabelButtonsHintAndCar) {
  Result<Bitmap> home = Shot("home", 90, "");
  ASSERT_TRUE(home) << home.error();
  EXPECT_EQ(home->width, 540);
  EXPECT_EQ(home->height, 960);
  // Every asset of the game is there: the log says which build ran, and nothing more.
  ASSERT_EQ(RunProgram("--version", dir_ / "version.txt", false), 0);
  std::string version = ReadText(dir_ / "version.txt");
  ASSERT_FALSE(version.empty());
  version.pop_back();
  EXPECT_EQ(output_, version + ", content " + content_.string() + "\n");
  // The level label, top centre: letters, not an empty or filled box.
  const int label = CountPixels(*home, 0.3f, 0.0f, 0.7f, 0.07f, White);
  EXPECT_GT(label, 400);
  EXPECT_LT(label, 0.4f * 0.07f * 540 * 960 * 0.6f);
  // The settings button (blue) top left, the car button to the garage (orange) bottom right.
  EXPECT_GT(CountPixels(*home, 0, 0, 0.18f, 0.1f,
                        [](const Color& c) { return c.b > 0.6f && c.r < 0.4f; }),
            1500);
  EXPECT_GT(CountPixels(*home, 0.78f, 0.88f, 1, 1,
                        [](const Color& c) { return c.r > 0.85f && c.g > 0.45f && c.b < 0.35f; }),
            1500);
  // The hint's words near the bottom.
  EXPECT_GT(CountPixels(*home, 0.1f, 0.85f, 0.8f, 1, White), 300);
  // The car waits low in the middle of the road.
  EXPECT_GT(CountPixels(*home, 0.35f, 0.7f, 0.65f, 0.92f,
                        [](const Color& c) { return c.r > 0.7f && c.g < 0.5f && c.b < 0.45f; }),
            400);
}

TEST_F(GameScreenshot, TheCarButtonOpensTheGarageWithTheCarFlyingAboveItsCells) {
  Result<Bitmap> garage = Shot("garage", 120, "0.5 press 0.898 0.943\n0.6 release\n");
  ASSERT_TRUE(garage) << garage.error();
  // Only the line naming the build: no asset of the garage is missing.
  EXPECT_EQ(output_.find('\n'), output_.size() - 1) << output_;
  // The dark header with its title, the sky of the showcase below it, the cells' panel.
  const auto navy = [](const Color& c) { return c.b > 0.15f && c.b < 0.35f && c.r < 0.15f; };
  EXPECT_GT(CountPixels(*garage, 0.3f, 0.0f, 0.7f, 0.11f, navy), 5000);
  EXPECT_GT(CountPixels(*garage, 0.3f, 0.0f, 0.7f, 0.11f, White), 300);
  const auto sky = [](const Color& c) { return c.b > 0.85f && c.g > 0.7f && c.r > 0.55f; };
  EXPECT_GT(CountPixels(*garage, 0, 0.14f, 1, 0.38f, sky), 40000);
  // The equipped red car on show, and its own picture in the first cell.
  const auto red = [](const Color& c) { return c.r > 0.6f && c.g < 0.35f && c.b < 0.3f; };
  EXPECT_GT(CountPixels(*garage, 0.2f, 0.14f, 0.8f, 0.38f, red), 900);
  EXPECT_GT(CountPixels(*garage, 0.1f, 0.48f, 0.35f, 0.62f, red), 500);
  // The cars tab is the one on (orange).
  const auto orange = [](const Color& c) { return c.r > 0.85f && c.g > 0.5f && c.b < 0.35f; };
  EXPECT_GT(CountPixels(*garage, 0.05f, 0.41f, 0.48f, 0.48f, orange), 3000);
  EXPECT_LT(CountPixels(*garage, 0.52f, 0.41f, 0.95f, 0.48f, orange), 300);
}

TEST_F(GameScreenshot, AnAimHeldToOneSideShowsTheMarksOnThatSide) {
  // The same frame without an aim: whatever is white in both is not an aim mark.
  Result<Bitmap> plain = Shot("plain", 110, kStartTap);
  ASSERT_TRUE(plain) << plain.error();
  struct Case {
    const char* name;
    float x;
    bool right;
  };
  for (const Case& c : {Case{"right", 0.68f, true}, Case{"left", 0.32f, false}}) {
    SCOPED_TRACE(c.name);
    Result<Bitmap> aim = Shot(std::string("aim_") + c.name, 110, AimScript(c.x));
    ASSERT_TRUE(aim) << aim.error();
    int left = 0, right = 0;
    for (int y = 0; y < aim->height; ++y)
      for (int x = 0; x < aim->width; ++x)
        if (White(aim->At(x, y)) && !White(plain->At(x, y)))
          (x < aim->width / 2 ? left : right) += 1;
    // A row of marks a player can see, all on the side of the finger.
    EXPECT_GT(c.right ? right : left, 600) << left << " left, " << right << " right";
    EXPECT_LT(c.right ? left : right, (left + right) / 20)
        << left << " left, " << right << " right";
  }
}

TEST_F(GameScreenshot, AParkedCarStandsInTheSlotItsMarkerIsTickedAndThePraiseShows) {
  Result<Bitmap> before = Shot("before", 210, kStartTap);
  ASSERT_TRUE(before) << before.error();
  Result<Bitmap> parked = Shot("parked", 210, ShotScript(0.5f));
  ASSERT_TRUE(parked) << parked.error();
  const auto car = [](const Color& c) { return c.r > 0.7f && c.g < 0.5f && c.b < 0.45f; };
  // The car has left its start and stands in the middle of the picture, where the slot is.
  const auto centre_row = [&](const Bitmap& shot) {
    double rows = 0;
    int count = 0;
    for (int y = 0; y < shot.height; ++y)
      for (int x = 0; x < shot.width; ++x)
        if (car(shot.At(x, y))) rows += y, ++count;
    return count > 0 ? rows / count / shot.height : -1.0;
  };
  EXPECT_GT(centre_row(*before), 0.7);
  const double parked_row = centre_row(*parked);
  EXPECT_GT(parked_row, 0.35);
  EXPECT_LT(parked_row, 0.6);
  EXPECT_GT(CountPixels(*parked, 0.35f, 0.35f, 0.65f, 0.6f, car), 800);
  // The top bar's first marker carries the yellow tick now, and did not before.
  const auto tick = [](const Color& c) { return Near(c, 1.0f, 0.835f, 0.31f, 0.08f); };
  EXPECT_EQ(CountPixels(*before, 0, 0, 1, 0.15f, tick), 0);
  EXPECT_GT(CountPixels(*parked, 0, 0, 1, 0.15f, tick), 60);
  // The praise stands in big white letters over the road while the car settles.
  Result<Bitmap> praise = Shot("praise", 145, ShotScript(0.5f));
  ASSERT_TRUE(praise) << praise.error();
  EXPECT_GT(CountPixels(*praise, 0.15f, 0.255f, 0.85f, 0.33f, White),
            CountPixels(*before, 0.15f, 0.255f, 0.85f, 0.33f, White) + 1500);
}

TEST_F(GameScreenshot, ACrashDimsTheRoadAndShowsTheFailScreen) {
  Result<Bitmap> before = Shot("before", 270, kStartTap);
  ASSERT_TRUE(before) << before.error();
  Result<Bitmap> failed = Shot("failed", 270, ShotScript(0.2f));
  ASSERT_TRUE(failed) << failed.error();
  const auto brightness = [](const Bitmap& shot) {
    double sum = 0;
    for (int y = 0; y < shot.height; ++y)
      for (int x = 0; x < shot.width; ++x) {
        const Color c = shot.At(x, y);
        sum += (c.r + c.g + c.b) / 3;
      }
    return sum / (shot.width * shot.height);
  };
  EXPECT_LT(brightness(*failed), brightness(*before) * 0.75);
  // The red title in the upper part, letters rather than a block.
  const auto red = [](const Color& c) { return c.r > 0.85f && c.g < 0.45f && c.b < 0.45f; };
  const int title = CountPixels(*failed, 0.05f, 0.08f, 0.95f, 0.3f, red);
  EXPECT_GT(title, 2000);
  EXPECT_LT(title, 0.9f * 0.22f * 540 * 960 * 0.6f);
  EXPECT_EQ(CountPixels(*before, 0.05f, 0.08f, 0.95f, 0.3f, red), 0);
  // The green retry button in the lower part, with its white label.
  const auto green = [](const Color& c) { return c.g > 0.6f && c.r < 0.45f && c.b < 0.55f; };
  EXPECT_GT(CountPixels(*failed, 0.2f, 0.65f, 0.8f, 0.9f, green), 8000);
  EXPECT_GT(CountPixels(*failed, 0.3f, 0.72f, 0.7f, 0.84f, White), 500);
}

TEST_F(GameScreenshot, AnEmulatedPhoneGetsItsSizeAndItsNotchDrawnBlack) {
  Result<Bitmap> phone = Shot("iphone_x", 20, "", "--device iphone-x");
  ASSERT_TRUE(phone) << phone.error();
  EXPECT_EQ(phone->width, 1125);
  EXPECT_EQ(phone->height, 2436);
  const auto black = [](const Color& c) { return c.r < 0.02f && c.g < 0.02f && c.b < 0.02f; };
  // The notch: 627 x 90 pixels at the top centre, its lower corners rounded.
  const int notch = CountPixels(*phone, 0.3f, 0, 0.7f, 0.04f, black);
  EXPECT_GT(notch, 480 * 80);
  EXPECT_LT(notch, 627 * 90 + 1);
  EXPECT_EQ(CountPixels(*phone, 0, 0, 0.2f, 0.04f, black), 0);  // beside it, the game
  EXPECT_EQ(CountPixels(*phone, 0, 0.05f, 1, 1, black), 0);

  // A window of another size shows the same phone, scaled.
  Result<Bitmap> small = Shot("iphone_x_small", 20, "", "--device iphone-x --window 375x812");
  ASSERT_TRUE(small) << small.error();
  EXPECT_EQ(small->width, 375);
  EXPECT_GT(CountPixels(*small, 0.3f, 0, 0.7f, 0.04f, black), 160 * 26);
}

// The content carries no font: labels are set in the system's copy (fonts-dejavu-core) without
// a word. A damaged copy in the content is named, and the system's face stands in for it.
TEST_F(GameScreenshot, ADamagedFontIsNamedAndTheLabelsStillRead) {
  for (const bool damaged : {false, true}) {
    SCOPED_TRACE(damaged ? "damaged" : "none in the content");
    const fs::path content = dir_ / (damaged ? "damaged" : "plain");
    fs::copy(content_, content, fs::copy_options::recursive);
    const fs::path font = content / "fonts" / "DejaVuSans-Bold.ttf";
    if (damaged) {
      fs::create_directories(font.parent_path());
      std::ofstream(font) << "not a font";
    }
    const fs::path png = content / "shot.png";
    const int code =
        RunProgram("--content " + Quoted(content) + " --data-dir " + Quoted(content / "data") +
                       " --window 540x960 --after-frames 60 --screenshot " + Quoted(png),
                   content / "out.txt");
    const std::string output = ReadText(content / "out.txt");
    ASSERT_EQ(code, 0) << output;
    EXPECT_EQ(output.find(font.string()) != std::string::npos, damaged) << output;
    EXPECT_EQ(output.find("DejaVuSans-Bold") != std::string::npos, damaged) << output;
    Result<Bitmap> shot = LoadPng(png);
    ASSERT_TRUE(shot) << shot.error();
    EXPECT_GT(CountPixels(*shot, 0.3f, 0.0f, 0.7f, 0.07f, White), 400);
  }
}

// A layout whose picture is missing or damaged does not load (the widget layer checks its
// references when it builds them); the message names the file and the game plays on without
// that screen.
TEST_F(GameScreenshot, AMissingOrDamagedSpriteIsNamedAndTheGameRunsOn) {
  for (const bool damaged : {false, true}) {
    SCOPED_TRACE(damaged ? "damaged" : "missing");
    const fs::path broken = dir_ / (damaged ? "damaged" : "missing");
    fs::copy(content_, broken, fs::copy_options::recursive);
    const fs::path sprite = broken / "sprites" / "icon_settings.png";
    fs::remove(sprite);
    if (damaged) std::ofstream(sprite) << "not a picture";
    const fs::path png = broken / "shot.png";
    const int code =
        RunProgram("--content " + Quoted(broken) + " --data-dir " + Quoted(broken / "data") +
                       " --window 270x480 --after-frames 30 --screenshot " + Quoted(png),
                   broken / "out.txt");
    const std::string output = ReadText(broken / "out.txt");
    ASSERT_EQ(code, 0) << output;
    EXPECT_NE(output.find(sprite.string()), std::string::npos) << output;
    EXPECT_TRUE(LoadPng(png)) << output;
  }
}

}  // namespace
