// The real program under xvfb-run: what a person would see in its screenshots.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/render/image.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string dirs = path;
  for (std::size_t start = 0; start <= dirs.size();) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const fs::path candidate = fs::path(dirs.substr(start, end - start)) / program;
    if (!candidate.empty() && access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

std::string Quoted(const fs::path& path) {
  return "'" + path.string() + "'";
}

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

  // Runs the program on a virtual display; returns its exit code.
  int Run(const std::string& arguments, const std::string& environment = "") {
    const std::string command = environment + " xvfb-run -a " + Quoted(SKIDLANE_PROGRAM) +
                                " --content " + Quoted(dir_ / "content") + " " + arguments + " > " +
                                Quoted(dir_ / "out.txt") + " 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Output() const {
    std::ifstream in(dir_ / "out.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path dir_;
};

// A grey road, a sky, a light, and a pure red box at `x` seen by a camera looking along +z.
std::string BoxScene(float x) {
  return R"({"name": "Probe", "children": [
    {"name": "Camera", "position": [0, 3, -8], "rotation": [15, 0, 0],
     "components": [{"type": "Camera", "main": true, "fieldOfView": 50}]},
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
    Result<Image> shot = LoadPng(png);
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

TEST_F(DesktopScreenshot, NoDisplaySaysSoAndSuggestsHeadless) {
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 " +
                              Quoted(SKIDLANE_PROGRAM) + " > " + Quoted(dir_ / "out.txt") + " 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  const std::string output = Output();
  EXPECT_NE(output.find("--headless"), std::string::npos) << output;
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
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
  Result<Image> shot = LoadPng(png);
  ASSERT_TRUE(shot) << shot.error();
  const Color centre = shot->At(100, 100);
  EXPECT_GT(centre.g, 0.9f);  // the material colour, on a plain white texture
  EXPECT_LT(centre.r, 0.1f);
}

}  // namespace
