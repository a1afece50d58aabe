#include "platform/backends/sdl/desktop.h"

#include <SDL.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <future>
#include <memory>
#include <sstream>

#include "platform/backends/sdl/gl_renderer.h"
#include "platform/backends/sdl/imgui_layer.h"
#include "platform/backends/sdl/key_feed.h"
#include "platform/backends/sdl/pointer_mapping.h"
#include "platform/core/frame_stats.h"
#include "platform/debug/debug_gui.h"
#include "platform/device/device_presets.h"
#include "platform/device/emulated_device.h"
#include "platform/render/bitmap.h"
#include "platform/render/render_world.h"
#include "platform/services/services.h"

namespace platform {
namespace {

constexpr int kMinSide = 64, kMaxSide = 16384;

double Now() {
  static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}

// Only the window's subsystems: sound and controllers keep their own.
constexpr Uint32 kWindowSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
struct SdlSession {
  ~SdlSession() { SDL_QuitSubSystem(kWindowSubsystems); }
};
struct WindowDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct ContextDeleter {
  void operator()(void* context) const { SDL_GL_DeleteContext(context); }
};

// Pointer events in window units become pixels from the bottom-left of the drawable.
class PointerFeed {
 public:
  PointerFeed(SDL_Window* window, Input& input) : window_(window), input_(input) {}

  void Handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_MOUSEBUTTONDOWN:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
            !finger_down_) {
          mouse_down_ = true;
          input_.FeedPress(FromWindow(event.button.x, event.button.y));
        }
        break;
      case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID && !finger_down_)
          input_.FeedMove(FromWindow(event.motion.x, event.motion.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
            mouse_down_) {
          mouse_down_ = false;
          input_.FeedRelease(FromWindow(event.button.x, event.button.y));
        }
        break;
      case SDL_FINGERDOWN:
        if (!finger_down_ && !mouse_down_) {
          finger_down_ = true;
          finger_ = event.tfinger.fingerId;
          input_.FeedPress(FromTouch(event.tfinger.x, event.tfinger.y));
        }
        break;
      case SDL_FINGERMOTION:
        if (finger_down_ && event.tfinger.fingerId == finger_)
          input_.FeedMove(FromTouch(event.tfinger.x, event.tfinger.y));
        break;
      case SDL_FINGERUP:
        if (finger_down_ && event.tfinger.fingerId == finger_) {
          finger_down_ = false;
          input_.FeedRelease(FromTouch(event.tfinger.x, event.tfinger.y));
        }
        break;
      default:
        break;
    }
  }

  // A press must not outlive the focus, or the game would see the finger held forever.
  void Cancel() {
    if (!mouse_down_ && !finger_down_) return;
    mouse_down_ = finger_down_ = false;
    input_.FeedRelease(input_.Pointer().position);
  }

 private:
  Vector2 Drawable() const {
    int w = 1, h = 1;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
  }
  Vector2 FromWindow(int x, int y) const {
    int w = 1, h = 1;
    SDL_GetWindowSize(window_, &w, &h);
    return WindowPointToPixels({static_cast<float>(x), static_cast<float>(y)},
                               {static_cast<float>(w), static_cast<float>(h)}, Drawable());
  }
  Vector2 FromTouch(float x, float y) const { return TouchToPixels({x, y}, Drawable()); }

  SDL_Window* window_;
  Input& input_;
  bool mouse_down_ = false;
  bool finger_down_ = false;
  SDL_FingerID finger_ = 0;
};

void Fail(const std::string& line) {
  std::fprintf(stderr, "skidlane: %s\n", line.c_str());
}

// The window for an emulated phone when no size was asked for: its own size for a screenshot
// (the window stays hidden, so the display does not limit it), otherwise as large as fits.
glm::ivec2 WindowSizeFor(const DesktopOptions& options) {
  if (options.width > 0 && options.height > 0) return {options.width, options.height};
  if (!options.device) return {540, 960};
  const Vector2 phone = options.device->screen_size;
  if (!options.screenshot.empty()) return glm::ivec2(phone);
  SDL_Rect usable{0, 0, 540, 960};
  SDL_GetDisplayUsableBounds(0, &usable);
  // Room for the title bar and the window frame.
  const Vector2 room(std::max(usable.w - 32, 64), std::max(usable.h - 64, 64));
  return glm::ivec2(FitInside(phone, room));
}

}  // namespace

Result<WindowSize> ParseWindowSize(std::string_view text) {
  const std::size_t x = text.find('x');
  const auto read = [](std::string_view part, int& out) {
    if (part.empty()) return false;
    auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), out);
    return error == std::errc() && end == part.data() + part.size();
  };
  WindowSize size;
  if (x == std::string_view::npos || !read(text.substr(0, x), size.width) ||
      !read(text.substr(x + 1), size.height))
    return Error{"window size '" + std::string(text) + "' is not WIDTHxHEIGHT, e.g. 540x960"};
  if (size.width < kMinSide || size.height < kMinSide || size.width > kMaxSide ||
      size.height > kMaxSide)
    return Error{"window size '" + std::string(text) + "' is outside " + std::to_string(kMinSide) +
                 ".." + std::to_string(kMaxSide) + " on a side"};
  return size;
}

int RunDesktop(Engine& engine, const DesktopOptions& options) {
  const bool taking_screenshot = !options.screenshot.empty();
#if defined(__GLIBC__)
  // A software GL allocates and frees frame-sized buffers every frame; with glibc's defaults
  // each is mapped, faulted in page by page and unmapped again, a third of the main thread's
  // CPU at 1080x1920. Kept in the heap they are reused; the peak is the same.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 32 << 20);
#endif
  // Touches arrive as touches; mouse events made up from them would press twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(kWindowSubsystems) != 0) {
    Fail(std::string("no display to open a window on (") + SDL_GetError() +
         "); run with --headless to play without one");
    return 2;
  }
  SdlSession session;

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // drawing goes to our own targets
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Frames are drawn offscreen, so a screenshot needs no window on the screen.
  if (taking_screenshot) flags |= SDL_WINDOW_HIDDEN;
  const glm::ivec2 window_size = WindowSizeFor(options);
  std::unique_ptr<SDL_Window, WindowDeleter> window(
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       window_size.x, window_size.y, flags));
  if (!window) {
    Fail(std::string("cannot open a window (") + SDL_GetError() +
         "); run with --headless to play without one");
    return 2;
  }
  std::unique_ptr<void, ContextDeleter> context(SDL_GL_CreateContext(window.get()));
  if (!context) {
    Fail(std::string("OpenGL 3.3 core is not available (") + SDL_GetError() +
         "); run with --headless to play without a window");
    return 2;
  }
  GlRenderer renderer(engine.GetResources());
  if (Status ready = renderer.Init(); !ready) {
    Fail(ready.error());
    return 2;
  }
  renderer.SetComposeInWindow(!taking_screenshot);

  // The scene reads the screen while it is built (the camera fits itself to it).
  auto owned_device = std::make_unique<EmulatedDevice>(options.device);
  EmulatedDevice& device = *owned_device;
  Services::Of(engine).SetDevice(std::move(owned_device));
  const auto follow_drawable = [&] {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window.get(), &w, &h);
    const glm::ivec2 pixels(std::max(w, 1), std::max(h, 1));
    device.SetScreenSize(Vector2(pixels));
    engine.GetInput().SetScreenSize(Vector2(pixels));
    renderer.SetNotch(device.Info().notch);
    return pixels;
  };
  follow_drawable();

  // The window's subsystems are up, so the sound's own initialisation does not race them.
  std::future<std::unique_ptr<AudioDevice>> audio;
  if (options.open_audio) audio = std::async(std::launch::async, options.open_audio);

  if (options.setup && !options.setup(engine)) return 1;

  PointerFeed pointer(window.get(), engine.GetInput());
  KeyFeed keys(engine.GetInput());
  std::optional<TouchScript> script = options.script;
  double script_time = 0;
  FrameTimings timings;
  QualityLevel quality = options.quality.level;
  QualityGovernor governor(quality);
  renderer.SetQuality(SettingsFor(quality));
  const bool governed = options.quality.automatic && !taking_screenshot;
  std::int64_t draw_calls = 0, triangles = 0, draw_calls_max = 0;
  double frames_wall = 0;  // the frames' work from simulation to swap, without the pacing wait
  double first_frame = -1;
  bool presented = false;
  glm::ivec2 last_size(0);
  int frames_drawn = 0;
  const auto finish = [&](int code) {
    if (!options.report_timings) return code;
    timings.Report(first_frame, presented ? "presented" : "drawn (screenshot runs present none)",
                   last_size, true);
    if (const int frames = std::max(frames_drawn, 1); frames_drawn > 0)
      std::fprintf(stderr,
                   "skidlane: quality %s%s (3D at %dx%d): %.1f draw calls per frame (max %lld), "
                   "%.0f triangles, %.1f ms of wall time per frame\n",
                   QualityName(quality).c_str(), options.quality.automatic ? " (auto)" : "",
                   renderer.SceneSize().x, renderer.SceneSize().y,
                   static_cast<double>(draw_calls) / frames, static_cast<long long>(draw_calls_max),
                   static_cast<double>(triangles) / frames, frames_wall / frames * 1e3);
    return code;
  };
  RenderWorld& world = engine.System<RenderWorld>();
  std::unique_ptr<ImGuiLayer> gui;
  if (options.debug_gui && !taking_screenshot) {
    gui = std::make_unique<ImGuiLayer>(window.get(), context.get());
    DebugGui::Of(engine).enabled = gui->available();
  }
  int applied_vsync = -1;
  bool minimised = false, unfocused = false;
  double last = Now();
  double deadline = last;

  for (;;) {
    SDL_Event event;
    bool quit = false;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) quit = true;
      if (event.type == SDL_WINDOWEVENT) {
        switch (event.window.event) {
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            minimised = !taking_screenshot;
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_MAXIMIZED:
            minimised = false;
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            unfocused = !taking_screenshot;
            pointer.Cancel();
            keys.Cancel();
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            unfocused = false;
            break;
          default:
            break;
        }
      }
      if (gui && gui->Handle(event, engine)) continue;  // the debug interface took it
      pointer.Handle(event);
      keys.Handle(event);
    }
    if (quit) {
      if (options.before_quit) {
        const std::string message = options.before_quit(engine);
        if (!message.empty() && !taking_screenshot)
          SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, options.title.c_str(), message.c_str(),
                                   window.get());
      }
      return finish(0);
    }
    if (minimised || unfocused) {
      // Paused: wait for the window to come back without spinning, and do not count the time.
      SDL_WaitEventTimeout(nullptr, 100);
      last = deadline = Now();
      continue;
    }

    const FramePacing pacing = engine.Pacing();
    const int want_vsync = taking_screenshot ? 0 : (pacing.vsync_count > 0 ? 1 : 0);
    if (want_vsync != applied_vsync) {
      SDL_GL_SetSwapInterval(want_vsync);  // a driver that refuses keeps its own setting
      applied_vsync = want_vsync;
    }
    const double period = pacing.target_frame_rate > 0 ? 1.0 / pacing.target_frame_rate : 0.0;

    if (audio.valid() && audio.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
      Services::Of(engine).SetAudio(audio.get());
    const glm::ivec2 pixels = follow_drawable();
    last_size = pixels;

    const double now = Now();
    const double elapsed = taking_screenshot ? (period > 0 ? period : 1.0 / 60) : now - last;
    last = now;
    if (script) {
      script->Feed(script_time, engine.GetInput());
      script_time += elapsed;
    }
    const double frame_start = Now();
    const double before_simulation = ThreadCpuSeconds();
    engine.Frame(static_cast<float>(elapsed));
    const double before_drawing = ThreadCpuSeconds();
    renderer.Render(world, pixels);
    const double after_drawing = ThreadCpuSeconds();
    const auto count_frame = [&] {
      timings.Add(before_drawing - before_simulation, after_drawing - before_drawing,
                  ThreadCpuSeconds() - after_drawing);
    };
    draw_calls += renderer.Stats().draw_calls;
    triangles += renderer.Stats().triangles;
    draw_calls_max = std::max<std::int64_t>(draw_calls_max, renderer.Stats().draw_calls);
    ++frames_drawn;
    if (taking_screenshot && frames_drawn >= std::max(options.screenshot_frames, 1)) {
      const Bitmap shot = renderer.ReadPixels();
      count_frame();
      if (first_frame < 0 && options.report_timings) first_frame = SecondsSinceProcessStart();
      if (Status saved = WritePng(options.screenshot, shot); !saved) {
        Fail(saved.error());
        return finish(1);
      }
      return finish(0);
    }
    if (taking_screenshot && frames_drawn == 1 && options.report_timings) {
      renderer.ReadPixels();  // waits for the frame to be finished
      first_frame = SecondsSinceProcessStart();
    }
    if (!taking_screenshot) {
      renderer.Present(pixels);
      if (gui) gui->Draw(engine);
      SDL_GL_SwapWindow(window.get());
      if (!presented && options.report_timings) first_frame = SecondsSinceProcessStart();
      presented = true;
    }
    count_frame();
    frames_wall += Now() - frame_start;
    // The frame's work, without the wait for its turn below, against the display's budget.
    if (governed && frames_drawn > 1 &&
        governor.AddFrame(Now() - frame_start, period > 0 ? period : 1.0 / 60)) {
      quality = governor.Level();
      renderer.SetQuality(SettingsFor(quality));
      if (options.report_timings)
        std::fprintf(stderr, "skidlane: quality steps to %s after frame %d\n",
                     QualityName(quality).c_str(), frames_drawn);
    }
    if (options.max_frames > 0 && frames_drawn >= options.max_frames) return finish(0);

    if (!taking_screenshot && period > 0) {
      deadline += period;
      const double after = Now();
      if (deadline < after - period) deadline = after;  // fell behind: no rush to catch up
      for (double remaining = deadline - Now(); remaining > 0; remaining = deadline - Now()) {
        if (remaining > 0.002)
          SDL_Delay(static_cast<Uint32>((remaining - 0.001) * 1000));
        else
          SDL_Delay(0);
      }
    }
  }
}

bool ShowMessageBox(const std::string& title, const std::string& text) {
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title.c_str(), text.c_str(), nullptr) ==
         0;
}

}  // namespace platform
