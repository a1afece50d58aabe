// Running the real program for screenshot tests, and reading what its pictures show.
#pragma once

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/render/bitmap.h"

namespace testing_support {

namespace fs = std::filesystem;

inline bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  const std::string dirs = path;
  for (std::size_t start = 0; start <= dirs.size();) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const fs::path candidate = fs::path(dirs.substr(start, end - start)) / program;
    if (!candidate.empty() && access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

inline std::string Quoted(const fs::path& path) {
  return "'" + path.string() + "'";
}

inline std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The program with `arguments`, stdout and stderr into `output`; its exit code (-1 if it did
// not exit). `display`: on a virtual display through xvfb-run. Tests run side by side, and
// xvfb-run -a picks the first free display number: each run starts its search elsewhere, so
// two runs rarely race for the same one.
// Runs the program with a fixed seed, so its draws and its output are the same every run.
inline int RunProgram(const std::string& arguments, const fs::path& output, bool display = true,
                      const std::string& environment = "") {
  // Atomic: a test may start several runs at once from threads of its own.
  static std::atomic<int> runs = 0;
  const int first_display = 100 + (static_cast<int>(getpid()) * 13 + 7 * runs++) % 800;
  const std::string virtual_display = " xvfb-run -a -n " + std::to_string(first_display) + " ";
  // A window run keeps its log in the state folder: the test's, never the user's.
  const std::string state = "XDG_STATE_HOME=" + Quoted(output.parent_path() / "state") + " ";
  const std::string command = state + environment + (display ? virtual_display : " ") +
                              Quoted(SKIDLANE_PROGRAM) + " --seed 7 " + arguments + " > " +
                              Quoted(output) + " 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Pixels passing `test` inside the box of fractions [x0, x1) x [y0, y1) of the picture, rows
// from the top.
inline int CountPixels(const platform::Bitmap& shot, float x0, float y0, float x1, float y1,
                       const std::function<bool(const platform::Color&)>& test) {
  int count = 0;
  const int px0 = static_cast<int>(x0 * shot.width), px1 = static_cast<int>(x1 * shot.width);
  const int py0 = static_cast<int>(y0 * shot.height), py1 = static_cast<int>(y1 * shot.height);
  for (int y = py0; y < py1; ++y)
    for (int x = px0; x < px1; ++x) count += test(shot.At(x, y)) ? 1 : 0;
  return count;
}

inline bool Near(const platform::Color& c, float r, float g, float b, float tolerance = 0.06f) {
  return std::abs(c.r - r) < tolerance && std::abs(c.g - g) < tolerance &&
         std::abs(c.b - b) < tolerance;
}

}  // namespace testing_support
