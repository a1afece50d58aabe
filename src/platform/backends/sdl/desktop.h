// The desktop front-end: an SDL2 window with an OpenGL 3.3 core context that runs an engine's
// frames at the pace the game asks for, feeds it the mouse or the first finger, and draws its
// RenderWorld. The program builds the engine, then hands over; `setup` builds the scene:
//
//   DesktopOptions options;            // 540 x 960 portrait, resizable
//   options.screenshot = "home.png";   // optional: draw 30 frames, write a PNG, exit
//   options.setup = [](Engine& e) { BuildTheGame(e); return true; };
//   return RunDesktop(engine, options);
//
// The simulation pauses while the window is minimised or loses focus (not while taking a
// screenshot). Screenshot runs advance by a fixed 1 / target frame rate per frame, so the same
// scene gives the same picture. No display: one line on stderr suggests --headless, exit code 2.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/core/result.h"

namespace platform {

struct DesktopOptions {
  int width = 540;  // window size in screen units; the drawable may be larger on high-DPI
  int height = 960;
  bool fullscreen = false;           // the desktop's resolution, borderless
  std::filesystem::path screenshot;  // empty: play until the window closes
  int screenshot_frames = 30;        // frames drawn before the screenshot is taken
  std::string title = "Skidlane";
  // Runs once the window and its context are open, before the first frame: the place to open
  // sound and build the scene, so a machine without a display hears nothing of them. False
  // ends the run with exit code 1.
  std::function<bool(Engine&)> setup;
};

struct WindowSize {
  int width = 0;
  int height = 0;
};

// "540x960" -> {540, 960}; each side within 64..16384.
Result<WindowSize> ParseWindowSize(std::string_view text);

// Runs until the window closes (0) or the screenshot is written (0; 1 if it cannot be).
// Exit code 2 without a display or OpenGL 3.3, 1 when `setup` fails.
int RunDesktop(Engine& engine, const DesktopOptions& options);

}  // namespace platform
