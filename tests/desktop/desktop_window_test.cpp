// The desktop window as a desktop game's: the sound holds while the window is away (focus
// lost, minimised) and goes on when it is back; F11 and alt+enter switch fullscreen; size, place
// and fullscreen are kept for the next run. A real window on a virtual display, with the events
// pushed as a window manager and a keyboard would send them.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/backends/sdl/desktop.h"
#include "platform/backends/sdl/window_place.h"
#include "platform/core/engine.h"

// Last: Xlib's macros (Status, None, Bool) would rename the game's own names.
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Keeps every hold and release it is asked for, in order.
class HoldLog final : public AudioDevice {
 public:
  void Play(std::string_view) override {}
  void StopAll(std::string_view) override {}
  void SetPaused(bool paused) override {
    std::lock_guard lock(mutex_);
    calls_.push_back(paused);
  }
  std::vector<bool> Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<bool> calls_;
};

bool WaitFor(const std::function<bool()>& done, int seconds = 10) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

void PushWindowEvent(Uint8 kind) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = kind;
  event.window.windowID = 1;
  SDL_PushEvent(&event);
}

// Where the run under xvfb-run writes what it says.
fs::path ChildOutput() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return fs::temp_directory_path() /
         ("skidlane_window_" + std::string(info->name()) + "_" + std::to_string(getpid()) + ".txt");
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool OnPath(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// The window tests need a display: without one the test runs itself again under xvfb-run.
bool RanOnVirtualDisplay(int& code, const fs::path& output) {
  if (std::getenv("DISPLAY")) return false;
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string filter = std::string(info->test_suite_name()) + "." + info->name();
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  // Tests run side by side and xvfb-run -a takes the first free display from -n on: each
  // starts its search elsewhere, so two rarely race for the same one.
  const int first_display = 100 + (static_cast<int>(getpid()) * 13) % 800;
  code = std::system(("xvfb-run -a -n " + std::to_string(first_display) +
                      " -s '-screen 0 1280x1024x24' '" + self + "' --gtest_filter=" + filter +
                      " > '" + output.string() + "' 2>&1")
                         .c_str());
  return true;
}

TEST(DesktopFocus, SoundHoldsWhileTheWindowIsAwayAndGoesOnWhenItIsBack) {
  if (!std::getenv("DISPLAY") && !OnPath("xvfb-run")) GTEST_SKIP() << "no display, no xvfb-run";
  if (int code = 0; RanOnVirtualDisplay(code, ChildOutput())) {
    EXPECT_EQ(code, 0) << ReadAll(ChildOutput());
    fs::remove(ChildOutput());
    return;
  }
  Engine engine(EngineDesc{.content_root = SKIDLANE_SOURCE_CONTENT});
  std::atomic<HoldLog*> log = nullptr;
  DesktopOptions options;
  options.width = 270;
  options.height = 480;
  options.setup = [](Engine&) { return true; };
  options.open_audio = [&log] {
    auto device = std::make_unique<HoldLog>();
    log = device.get();
    return std::unique_ptr<AudioDevice>(std::move(device));
  };

  struct Away {
    const char* name;
    Uint8 leave, come_back;
  };
  const Away cases[] = {
      {"focus", SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
      {"minimised", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
  };
  std::vector<std::string> stuck;
  std::thread player([&] {
    const bool opened = WaitFor([&] { return log.load() != nullptr; });
    if (!opened) stuck.push_back("the sound device never opened");
    std::size_t seen = 0;
    for (const Away& away : cases) {
      if (!opened) break;
      // The server's own focus-in of the new window may come just after the first push and
      // cancel it: pushed again until it holds.
      bool held = false;
      for (int tries = 0; tries < 5 && !held; ++tries) {
        PushWindowEvent(away.leave);
        held = WaitFor([&] { return log.load()->Calls().size() > seen; }, 1);
      }
      if (!held) stuck.push_back(std::string(away.name) + ": never held");
      seen = log.load()->Calls().size();
      PushWindowEvent(away.come_back);
      if (!WaitFor([&] { return log.load()->Calls().size() > seen; }))
        stuck.push_back(std::string(away.name) + ": never let go");
      seen = log.load()->Calls().size();
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });
  const int code = RunDesktop(engine, options);
  player.join();
  ASSERT_EQ(code, 0);
  EXPECT_TRUE(stuck.empty()) << stuck.front();
  ASSERT_NE(log.load(), nullptr);
  EXPECT_EQ(log.load()->Calls(), (std::vector<bool>{true, false, true, false}));
}

void PushKey(SDL_Keycode key, Uint16 modifiers = KMOD_NONE) {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event event{};
    event.type = type;
    event.key.windowID = 1;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    SDL_PushEvent(&event);
  }
}

class DesktopWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY") && !OnPath("xvfb-run")) GTEST_SKIP() << "no display, no xvfb-run";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("skidlane_window_" + std::string(info->name()) + "_" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // One run that opens the window, sends `keys` once it is up, and closes.
  int Run(const std::function<void()>& keys, bool restore = false, fs::path icon = {}) {
    Engine engine(EngineDesc{.content_root = SKIDLANE_SOURCE_CONTENT});
    std::atomic<bool> up = false;
    DesktopOptions options;
    options.width = 270;
    options.height = 480;
    options.window_place_file = dir_ / "window.txt";
    options.restore_window_place = restore;
    options.icon = std::move(icon);
    options.setup = [](Engine&) { return true; };
    options.open_audio = [&up] {
      up = true;
      return std::unique_ptr<AudioDevice>(std::make_unique<SilentAudio>());
    };
    std::thread player([&] {
      WaitFor([&] { return up.load(); });
      keys();
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    });
    const int code = RunDesktop(engine, options);
    player.join();
    return code;
  }
  std::optional<WindowPlace> Kept() const { return ReadWindowPlace(dir_ / "window.txt"); }

  fs::path dir_;
};

TEST_F(DesktopWindow, F11AndAltEnterSwitchFullscreenAndTheRunKeepsIt) {
  if (int code = 0; RanOnVirtualDisplay(code, ChildOutput())) {
    EXPECT_EQ(code, 0) << ReadAll(ChildOutput());
    fs::remove(ChildOutput());
    return;
  }
  struct Case {
    const char* name;
    std::function<void()> keys;
    bool fullscreen;
  };
  const Case cases[] = {
      {"nothing", [] {}, false},
      {"F11", [] { PushKey(SDLK_F11); }, true},
      {"alt+enter", [] { PushKey(SDLK_RETURN, KMOD_LALT); }, true},
      {"F11 twice",
       [] {
         PushKey(SDLK_F11);
         PushKey(SDLK_F11);
       },
       false},
      {"F11 then alt+enter",
       [] {
         PushKey(SDLK_F11);
         PushKey(SDLK_RETURN, KMOD_RALT);
       },
       false},
      {"plain enter", [] { PushKey(SDLK_RETURN); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(dir_ / "window.txt");
    ASSERT_EQ(Run(c.keys), 0);
    const std::optional<WindowPlace> kept = Kept();
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->fullscreen, c.fullscreen);
    // The size to come back to is the window's, not the screen's.
    EXPECT_EQ(kept->rect.width, 270);
    EXPECT_EQ(kept->rect.height, 480);
  }
}

TEST_F(DesktopWindow, TheNextRunOpensWhereTheLastLeftOffOnAScreenThatIsThere) {
  if (int code = 0; RanOnVirtualDisplay(code, ChildOutput())) {
    EXPECT_EQ(code, 0) << ReadAll(ChildOutput());
    fs::remove(ChildOutput());
    return;
  }
  struct Case {
    const char* name;
    std::string kept;
    WindowPlace opened;
  };
  // The virtual display is 1280 x 1024.
  const Case cases[] = {
      {"as left", "100 60 300 500 0", {{100, 60, 300, 500}, false}},
      {"fullscreen", "100 60 300 500 1", {{100, 60, 300, 500}, true}},
      {"off the screen", "-5000 3000 300 500 0", {{490, 262, 300, 500}, false}},
      {"larger than the screen", "0 0 2000 3000 0", {{0, 0, 1280, 1024}, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(dir_ / "window.txt") << c.kept << "\n";
    ASSERT_EQ(Run([] {}, /*restore=*/true), 0);
    const std::optional<WindowPlace> kept = Kept();
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(*kept, c.opened) << FormatWindowPlace(*kept);
  }
}

// What the window manager sees of the game's window: its class and its icon's width.
struct SeenByTheDesktop {
  std::string name, window_class;
  long icon_width = 0;
};

SeenByTheDesktop LookAtTheWindow() {
  SeenByTheDesktop seen;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  SDL_Window* window = SDL_GetWindowFromID(1);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
    return seen;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return seen;
  const Window id = info.info.x11.window;
  if (XClassHint hint; XGetClassHint(display, id, &hint)) {
    seen.name = hint.res_name;
    seen.window_class = hint.res_class;
    XFree(hint.res_name);
    XFree(hint.res_class);
  }
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, id, XInternAtom(display, "_NET_WM_ICON", False), 0, 2, False,
                         XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
      data) {
    if (count >= 1) seen.icon_width = reinterpret_cast<long*>(data)[0];
    XFree(data);
  }
  XCloseDisplay(display);
  return seen;
}

std::string StartupWMClass() {
  std::ifstream entry(fs::path(SKIDLANE_SOURCE_CONTENT) / ".." / "packaging" /
                      "io.github.skidlane.Skidlane.desktop");
  const std::string key = "StartupWMClass=";
  for (std::string line; std::getline(entry, line);)
    if (line.starts_with(key)) return line.substr(key.size());
  return "";
}

TEST_F(DesktopWindow, TheWindowCarriesTheMenuEntrysClassAndTheGamesIcon) {
  if (int code = 0; RanOnVirtualDisplay(code, ChildOutput())) {
    EXPECT_EQ(code, 0) << ReadAll(ChildOutput());
    fs::remove(ChildOutput());
    return;
  }
  unsetenv("SDL_VIDEO_X11_WMCLASS");
  SeenByTheDesktop seen;
  ASSERT_EQ(Run(
                [&] {
                  std::this_thread::sleep_for(std::chrono::milliseconds(200));
                  seen = LookAtTheWindow();
                },
                false, fs::path(SKIDLANE_SOURCE_CONTENT) / "sprites" / "app_icon.png"),
            0);
  ASSERT_FALSE(StartupWMClass().empty()) << "the menu entry names no window class";
  EXPECT_EQ(seen.window_class, StartupWMClass());
  EXPECT_EQ(seen.name, StartupWMClass());
  EXPECT_EQ(seen.icon_width, 128);
}

TEST(WindowPlace, ReadsWhatItWritesAndRefusesDamage) {
  const WindowPlace place{{-20, 35, 540, 960}, true};
  EXPECT_EQ(ParseWindowPlace(FormatWindowPlace(place)).value(), place);
  for (const char* bad : {"", "1 2 3", "10 10 540 960 2", "10 10 540 960 1 extra", "10 10 20 960 0",
                          "10 10 540 99999 0", "x 10 540 960 0"}) {
    SCOPED_TRACE(bad);
    const Result<WindowPlace> parsed = ParseWindowPlace(bad);
    ASSERT_FALSE(parsed);
    EXPECT_NE(parsed.error().find(std::string("'") + bad + "'"), std::string::npos)
        << parsed.error();
  }
}

TEST(WindowPlace, FitsOnTheDisplayItOverlapsMost) {
  const std::vector<PlaceRect> two = {{0, 0, 1920, 1050}, {1920, 0, 1280, 1000}};
  struct Case {
    const char* name;
    PlaceRect kept, fitted;
  };
  const Case cases[] = {
      {"inside the first", {100, 50, 540, 960}, {100, 50, 540, 960}},
      {"mostly on the second", {2000, 50, 540, 900}, {2000, 50, 540, 900}},
      {"hanging off the second's right", {2900, 50, 540, 900}, {2660, 50, 540, 900}},
      {"across both, more on the first", {1700, 0, 400, 500}, {1520, 0, 400, 500}},
      {"taller than the second", {2000, 0, 540, 1200}, {2000, 0, 540, 1000}},
      {"on a monitor unplugged since", {-3000, 200, 540, 960}, {690, 45, 540, 960}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FitOnDisplays({c.kept, false}, two).rect, c.fitted);
  }
  EXPECT_EQ(FitOnDisplays({{5, 5, 100, 100}, true}, {}).rect, (PlaceRect{5, 5, 100, 100}));
}

}  // namespace
