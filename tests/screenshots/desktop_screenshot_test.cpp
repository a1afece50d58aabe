// The real program under xvfb-run: what a person would see in its screenshots.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/render/bitmap.h"
#include "screenshots/screenshot_support.h"

using namespace platform;
using namespace testing_support;

namespace {

class DesktopScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("skidlane_shot_" + std::string(info->name()) + "_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "content" / "scenes");
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  void WriteScene(const std::string& name, const std::string& json) {
    std::ofstream(dir_ / "content" / "scenes" / (name + ".json")) << json;
  }

  // Runs the program on a virtual display; returns its exit code. The save goes to the test's
  // folder, never to the user's.
  int Run(const std::string& arguments) {
    return RunProgram("--content " + Quoted(dir_ / "content") + " --data-dir " +
                          Quoted(dir_ / "data") + " " + arguments,
                      dir_ / "out.txt");
  }
  std::string Output() const { return ReadText(dir_ / "out.txt"); }

  fs::path dir_;
};

// A grey road, a sky, a light, and a pure red box at `x` seen by a camera looking along +z.
std::string BoxScene(float x) {
  return R"({"name": "Probe", "children": [
    {"name": "Camera", "position": [0, 3, -8], "rotation": [15, 0, 0],
     "components": [{"type": "Camera", "main": true, "field_of_view": 50}]},
    {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "DirectionalLight"}]},
    {"name": "Sky", "components": [{"type": "Sky"}]},
    {"name": "Ground", "scale": [30, 1, 60], "components": [{"type": "MeshRenderer",
     "mesh": "plane", "material": {"color": "#808080"}}]},
    {"name": "Box", "position": [)" +
         std::to_string(x) + R"(, 0.5, 0], "components": [{"type": "MeshRenderer", "mesh": "box",
     "material": {"color": "#ff0000", "unlit": true}}]}]})";
}

bool IsBoxRed(const Color& c) {
  return c.r > 0.8f && c.g < 0.2f && c.b < 0.2f;
}

TEST_F(DesktopScreenshot, BoxAtPlusXShowsOnTheRightAndTheViewIsNotMirrored) {
  struct Case {
    const char* name;
    float x;
    bool right;
  };
  const Case cases[] = {{"right", 2.0f, true}, {"left", -2.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteScene(c.name, BoxScene(c.x));
    const fs::path png = dir_ / (std::string(c.name) + ".png");
    ASSERT_EQ(Run("--preview scenes/" + std::string(c.name) + " --screenshot " + Quoted(png) +
                  " --screenshot-frames 3 --window 270x480"),
              0)
        << Output();
    Result<Bitmap> shot = LoadPng(png);
    ASSERT_TRUE(shot) << shot.error();
    EXPECT_EQ(shot->width, 270);
    EXPECT_EQ(shot->height, 480);

    int red_left = 0, red_right = 0;
    Color first = shot->At(0, 0);
    bool uniform = true;
    for (int y = 0; y < shot->height; ++y) {
      for (int x = 0; x < shot->width; ++x) {
        const Color p = shot->At(x, y);
        if (!(p == first)) uniform = false;
        if (IsBoxRed(p)) (x < shot->width / 2 ? red_left : red_right) += 1;
      }
    }
    EXPECT_FALSE(uniform);
    EXPECT_GT(c.right ? red_right : red_left, 200)
        << red_left << " left, " << red_right << " right";
    EXPECT_EQ(c.right ? red_left : red_right, 0);
    // Sky above, lit grey road below.
    const Color top = shot->At(shot->width / 2, 5);
    EXPECT_GT(top.b, top.r + 0.1f);
    const Color road = shot->At(shot->width / 2, shot->height - 5);
    EXPECT_NEAR(road.r, road.b, 0.12f);
    EXPECT_GT(road.r, 0.2f);
  }
}

TEST_F(DesktopScreenshot, WidgetsDrawOverTheSceneWithImagesAndText) {
  // No font in the content: the labels are set in the system's (fonts-dejavu-core).
  // A green panel on the right half over the road scene, a half-filled blue bar at the bottom,
  // and a white title at the top.
  WriteScene("hud", R"({"name": "Hud", "children": [
    {"name": "Camera", "position": [0, 3, -8], "rotation": [15, 0, 0],
     "components": [{"type": "Camera", "main": true}]},
    {"name": "Canvas", "components": [{"type": "Canvas"},
       {"type": "CanvasScaler", "reference_resolution": [270, 480]}],
     "children": [
       {"name": "Panel", "components": [
          {"type": "RectTransform", "anchor": "right", "pivot": [1, 0.5], "size": [100, 120]},
          {"type": "Image", "color": "#00ff00"}]},
       {"name": "Bar", "position": [0, 20, 0], "components": [
          {"type": "RectTransform", "anchor": "bottom", "pivot": [0.5, 0], "size": [200, 30]},
          {"type": "Image", "color": "#0000ff", "image_type": "Filled",
           "fill_method": "Horizontal", "fill_amount": 0.5}]},
       {"name": "Title", "position": [0, -10, 0], "components": [
          {"type": "RectTransform", "anchor": "top", "pivot": [0.5, 1], "size": [260, 60]},
          {"type": "Text", "text": "PARKED!", "font_size": 40, "color": "#ffffff"}]}]}]})");
  const fs::path png = dir_ / "hud.png";
  ASSERT_EQ(Run("--preview scenes/hud --screenshot " + Quoted(png) +
                " --screenshot-frames 2 --window 270x480"),
            0)
      << Output();
  Result<Bitmap> shot = LoadPng(png);
  ASSERT_TRUE(shot) << shot.error();
  const auto count = [&](int x0, int y0, int x1, int y1, auto&& test) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += test(shot->At(x, y)) ? 1 : 0;
    return n;
  };
  const auto green = [](const Color& c) { return c.g > 0.9f && c.r < 0.1f && c.b < 0.1f; };
  const auto blue = [](const Color& c) { return c.b > 0.9f && c.r < 0.1f && c.g < 0.1f; };
  const auto white = [](const Color& c) { return c.r > 0.95f && c.g > 0.95f && c.b > 0.95f; };
  // Rows count from the top of the picture.
  EXPECT_EQ(count(170, 180, 270, 300, green), 100 * 120);  // the panel, flush right
  EXPECT_EQ(count(0, 0, 170, 480, green), 0);
  // The bar fills its left half only: x 35..135 of 35..235, 20..50 up from the bottom.
  EXPECT_GT(count(36, 432, 134, 458, blue), 90 * 24);
  EXPECT_EQ(count(137, 420, 270, 470, blue), 0);
  // The title: a good share of white inside its box at the top, none below it.
  const int title = count(5, 10, 265, 70, white);
  EXPECT_GT(title, 600);
  EXPECT_LT(title, 260 * 60 / 2);  // letters, not a filled block
  EXPECT_EQ(count(0, 75, 170, 400, white), 0);
}

TEST_F(DesktopScreenshot, AnOutlinedLabelReadsOnABackgroundOfItsOwnColour) {
  // White letters on white: only the rim shows them, and only where it is asked for.
  const auto scene = [](const std::string& outline) {
    return R"({"name": "Rim", "children": [
      {"name": "Canvas", "components": [{"type": "Canvas"},
         {"type": "CanvasScaler", "reference_resolution": [270, 160]}],
       "children": [
         {"name": "Back", "components": [{"type": "RectTransform", "anchor": "stretch"},
            {"type": "Image", "color": "#ffffff"}]},
         {"name": "Label", "components": [{"type": "RectTransform", "size": [260, 100]},
            {"type": "Text", "text": "LEVEL", "font_size": 60, "color": "#ffffff"})" +
           outline + "]}]}]}";
  };
  WriteScene("plain", scene(""));
  WriteScene("rim", scene(R"(, {"type": "TextOutline", "color": "#000000", "width": 6})"));
  int dark[2] = {};
  for (int i = 0; i < 2; ++i) {
    const std::string name = i == 0 ? "plain" : "rim";
    const fs::path png = dir_ / (name + ".png");
    ASSERT_EQ(Run("--preview scenes/" + name + " --screenshot " + Quoted(png) +
                  " --screenshot-frames 2 --window 270x160"),
              0)
        << Output();
    Result<Bitmap> shot = LoadPng(png);
    ASSERT_TRUE(shot) << shot.error();
    dark[i] = CountPixels(*shot, 0, 0, 1, 1, [](const Color& c) { return c.r < 0.3f; });
    // Letters stay white inside the rim.
    if (i == 1) {
      EXPECT_GT(CountPixels(*shot, 0, 0, 1, 1, [](const Color& c) { return c.r > 0.95f; }),
                270 * 160 / 2);
    }
  }
  EXPECT_EQ(dark[0], 0);
  EXPECT_GT(dark[1], 1500);
  EXPECT_LT(dark[1], 270 * 100 / 2);
}

TEST_F(DesktopScreenshot, NoDisplaySaysSoAndSuggestsHeadless) {
  // The game scene as it ships, with a save of its own.
  EXPECT_EQ(RunProgram("--data-dir " + Quoted(dir_ / "data"), dir_ / "out.txt", false,
                       "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11"),
            2);
  const std::string output = Output();
  EXPECT_NE(output.find("--headless"), std::string::npos) << output;
  // The log's opening line (the build and its content), then the one line that says why.
  EXPECT_EQ(output.rfind("skidlane ", 0), 0u) << output;
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 2) << output;
  // A window run keeps the same lines in its log file, for a player started from a menu.
  EXPECT_EQ(ReadText(dir_ / "state" / "skidlane" / "skidlane.log"), output);
}

TEST_F(DesktopScreenshot, MissingTextureIsReportedWithItsPathAndDrawnPlain) {
  WriteScene("textured", R"({"name": "T", "children": [
    {"name": "Camera", "position": [0, 0, -3], "components": [{"type": "Camera", "main": true}]},
    {"name": "Box", "components": [{"type": "MeshRenderer", "mesh": "box",
     "material": {"color": "#00ff00", "unlit": true, "texture": "nowhere"}}]}]})");
  const fs::path png = dir_ / "textured.png";
  ASSERT_EQ(Run("--preview scenes/textured --screenshot " + Quoted(png) +
                " --screenshot-frames 2 --window 200x200"),
            0)
      << Output();
  EXPECT_NE(Output().find("textures/nowhere.png"), std::string::npos) << Output();
  Result<Bitmap> shot = LoadPng(png);
  ASSERT_TRUE(shot) << shot.error();
  const Color centre = shot->At(100, 100);
  EXPECT_GT(centre.g, 0.9f);  // the material colour, on a plain white texture
  EXPECT_LT(centre.r, 0.1f);
}

}  // namespace
