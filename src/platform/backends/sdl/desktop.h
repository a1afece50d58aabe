// The desktop front-end: an SDL2 window with an OpenGL 3.3 core context that runs an engine's
// frames at the pace the game asks for, feeds it the mouse or the first finger, and draws its
// RenderWorld. The program builds the engine, then hands over; `setup` builds the scene:
//
//   DesktopOptions options;            // 540 x 960 portrait, resizable
//   options.screenshot = "home.png";   // optional: draw 30 frames, write a PNG, exit
//   options.setup = [](Engine& e) { BuildTheGame(e); return true; };
//   return RunDesktop(engine, options);
//
// The simulation and the sound pause while the window is minimised or loses focus (not while
// taking a screenshot). Screenshot runs advance by a fixed 1 / target frame rate per frame, so the
// same scene gives the same picture. No display: one line on stderr suggests --headless, exit
// code 2.
//
// The services' device is the window (or the emulated phone) from before `setup` on, and the
// input's screen size is the drawable's, so the scene is built for the screen it is shown on.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/result.h"
#include "platform/core/touch_script.h"
#include "platform/device/device.h"
#include "platform/render/quality.h"

namespace platform {

struct DesktopOptions {
  // Window size in screen units; the drawable may be larger on high-DPI. 0 x 0 with a
  // `device`: the phone's shape, at its full size for a screenshot, else as large as fits.
  int width = 540;
  int height = 960;
  bool fullscreen = false;  // the desktop's resolution, borderless
  // Where the window's size, place and fullscreen are kept when the run ends (window_place.h);
  // empty: nowhere. With `restore_window_place` the window opens where it was last, on a
  // display that is still there. F11 and alt+enter switch fullscreen on and off.
  std::filesystem::path window_place_file;
  bool restore_window_place = false;
  std::filesystem::path screenshot;  // empty: play until the window closes
  int screenshot_frames = 30;        // frames drawn before the screenshot is taken
  // Of those, only the last ones are drawn; the ones before are simulated alone (a late moment
  // is quick to take). 0: all of them.
  int screenshot_drawn_frames = 0;
  int max_frames = 0;  // above 0: close after this many frames
  std::string title = "Skidlane";
  // The window's class (X11 WM_CLASS, Wayland app id): the menu entry's StartupWMClass, so the
  // desktop files the window under the entry it was started from.
  std::string window_class = "skidlane";
  // A PNG shown as the window's icon; empty or unreadable: the desktop's default.
  std::filesystem::path icon;
  // A phone to emulate (device_presets.h): the game reads its safe area and model scaled to
  // the window, and its notch is drawn black over the picture.
  std::optional<DeviceInfo> device;
  // Touches replayed from the first frame on, alongside the mouse and the touch screen.
  std::optional<TouchScript> script;
  // On exit, one line each: when the first frame was presented, and the mean CPU time per
  // frame of the simulation and of building the draw lists.
  bool report_timings = false;
  // The developer's debug interface (Dear ImGui) over the picture, in the window only.
  bool debug_gui = false;
  // Render quality: a fixed level, or auto (starts at `level`, follows the frame time). Auto
  // stays put while taking a screenshot, so screenshots do not depend on the machine's load.
  QualityChoice quality;
  // Runs once the window and its context are open, before the first frame: the place to open
  // sound and build the scene, so a machine without a display hears nothing of them. False
  // ends the run with exit code 1.
  std::function<bool(Engine&)> setup;
  // Opens the sound device on a worker thread while the window shows its first frames (finding
  // a sound card can take a tenth of a second); the device joins the engine's services when it
  // is ready, and sounds asked for before that are not heard.
  std::function<std::unique_ptr<AudioDevice>()> open_audio;
  // Runs when the player closes the window; a text it returns is shown in a message box over
  // the window before the run ends (not while taking a screenshot: nobody is there to read it).
  std::function<std::string(Engine&)> before_quit;
};

// A message box with one button, before or without a window; returns once it is dismissed.
// False when no display can show it.
bool ShowMessageBox(const std::string& title, const std::string& text);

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
