#include "platform/backends/sdl/desktop.h"

#include <SDL.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/backends/gl/frame_loop.h"
#include "platform/backends/gl/gl_renderer.h"
#include "platform/backends/sdl/imgui_layer.h"
#include "platform/backends/sdl/key_feed.h"
#include "platform/backends/sdl/pointer_mapping.h"
#include "platform/backends/sdl/window_place.h"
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

// Seconds from an arbitrary origin, so only differences between two calls mean anything. The
// counter's frequency is fixed while the program runs and is asked for once.
double Now() {
  static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}

// Only the window's subsystems: sound and controllers keep their own.
constexpr Uint32 kWindowSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
// Created only once the subsystems are up, so the quit pairs with a successful init. It is
// declared before the window and the context and so outlives both.
struct SdlSession {
  ~SdlSession() { SDL_QuitSubSystem(kWindowSubsystems); }
};
struct WindowDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
// An SDL GL context is a plain void pointer, hence the unique_ptr to void that uses this.
struct ContextDeleter {
  void operator()(void* context) const { SDL_GL_DeleteContext(context); }
};

// Pointer events in window units become pixels from the bottom-left of the drawable.
class PointerFeed {
 public:
  PointerFeed(SDL_Window* window, Input& input) : window_(window), input_(input) {}

  // Mouse and fingers share one pointer: while one is pressed the other is shut out, so the two
  // down flags are never both set. A second finger is ignored until the first lifts.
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
        // Moves pass with no button held too, so the game can follow a hovering mouse.
        if (event.motion.which != SDL_TOUCH_MOUSEID && !finger_down_)
          input_.FeedMove(FromWindow(event.motion.x, event.motion.y));
        break;
      case SDL_MOUSEBUTTONUP:
        // Only a press that was passed on gets a release, so letting go after Cancel, or after a
        // click ignored during a touch, sends nothing.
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
    // With the flags cleared, the real button or finger release that arrives later is dropped and
    // the game does not see two.
    mouse_down_ = finger_down_ = false;
    input_.FeedRelease(input_.Pointer().position);
  }

 private:
  Vector2 Drawable() const {
    int w = 1, h = 1;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
  }
  // The window size and the drawable size differ on high-density displays and change on a resize,
  // so both are read for each event.
  Vector2 FromWindow(int x, int y) const {
    int w = 1, h = 1;
    SDL_GetWindowSize(window_, &w, &h);
    return WindowPointToPixels({static_cast<float>(x), static_cast<float>(y)},
                               {static_cast<float>(w), static_cast<float>(h)}, Drawable());
  }
  // SDL gives touch positions as fractions of the window, so the window size is not needed here.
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
  // Both sides must be given; a width alone is ignored.
  if (options.width > 0 && options.height > 0) return {options.width, options.height};
  if (!options.device) return {540, 960};
  const Vector2 phone = options.device->screen_size;
  if (!options.screenshot.empty()) return glm::ivec2(phone);
  // The starting values serve if SDL cannot fill the rectangle in.
  SDL_Rect usable{0, 0, 540, 960};
  SDL_GetDisplayUsableBounds(0, &usable);
  // Room for the title bar and the window frame.
  const Vector2 room(std::max(usable.w - 32, 64), std::max(usable.h - 64, 64));
  // A usable area of 1920 by 1040 leaves 1888 by 976 for the phone's shape.
  return glm::ivec2(FitInside(phone, room));
}

bool IsFullscreenKey(const SDL_KeyboardEvent& key) {
  const SDL_Keycode code = key.keysym.sym;
  return code == SDLK_F11 ||
         ((code == SDLK_RETURN || code == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT));
}

}  // namespace

// Splits at the first 'x' and returns an error text for anything that is not two whole numbers in
// range.
Result<WindowSize> ParseWindowSize(std::string_view text) {
  const std::size_t x = text.find('x');
  // The number must use up its whole part: in "540x960x2" the second part is "960x2", which stops
  // at the 'x' and fails. An empty part or a value too large for an int fails as well.
  const auto read = [](std::string_view part, int& out) {
    if (part.empty()) return false;
    auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), out);
    return error == std::errc() && end == part.data() + part.size();
  };
  WindowSize size;
  if (x == std::string_view::npos || !read(text.substr(0, x), size.width) ||
      !read(text.substr(x + 1), size.height))
    return Error{"window size '" + std::string(text) + "' is not WIDTHxHEIGHT, e.g. 540x960"};
  // Both limits are inclusive, so 64x64 passes and 63x960 does not. A negative side parses as a
  // number and is refused here.
  if (size.width < kMinSide || size.height < kMinSide || size.width > kMaxSide ||
      size.height > kMaxSide)
    return Error{"window size '" + std::string(text) + "' is outside " + std::to_string(kMinSide) +
                 ".." + std::to_string(kMaxSide) + " on a side"};
  return size;
}

namespace {

// One run of the desktop front-end, in the frame loop's three parts: Open (window, context,
// renderer, device, scene), Frame (events, one frame, present, pacing) until it gives an exit
// code, then Close.
class DesktopSession {
 public:
  DesktopSession(Engine& engine, const DesktopOptions& options)
      : engine_(engine), options_(options), taking_screenshot_(!options.screenshot.empty()) {}

  // Empty when the scene is up; else the exit code.
  std::optional<int> Open();
  // Empty while the run goes on; else the exit code.
  std::optional<int> Frame();
  int Close(int code);

 private:
  std::optional<int> OpenWindow();
  glm::ivec2 FollowDrawable();
  // False when the window was closed.
  bool HandleEvents();
  void Pace(double period);
  // The sound holds while the window is away, as the simulation does.
  void FollowAway();
  void ToggleFullscreen();
  void SetIcon();
  bool Fullscreen() const;
  // The window's inside in screen units, kept while it is not fullscreen.
  void FollowWindowedRect();
  std::optional<WindowPlace> RestoredPlace() const;

  Engine& engine_;
  const DesktopOptions& options_;
  const bool taking_screenshot_;
  std::optional<SdlSession> session_;
  std::unique_ptr<SDL_Window, WindowDeleter> window_;
  std::unique_ptr<void, ContextDeleter> context_;
  std::unique_ptr<GlRenderer> renderer_;
  EmulatedDevice* device_ = nullptr;
  std::future<std::unique_ptr<AudioDevice>> audio_;
  std::optional<PointerFeed> pointer_;
  std::optional<KeyFeed> keys_;
  std::optional<FrameLoop> loop_;
  std::unique_ptr<ImGuiLayer> gui_;
  int applied_vsync_ = -1;
  bool minimised_ = false, unfocused_ = false, presented_ = false, sound_held_ = false;
  double deadline_ = 0;
  PlaceRect windowed_;
};

std::optional<int> DesktopSession::OpenWindow() {
  // Touches arrive as touches; mouse events made up from them would press twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // SDL reads the class from its environment; one set by the user still wins.
  setenv("SDL_VIDEO_X11_WMCLASS", options_.window_class.c_str(), 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", options_.window_class.c_str(), 0);
  if (SDL_InitSubSystem(kWindowSubsystems) != 0) {
    Fail(std::string("no display to open a window on (") + SDL_GetError() +
         "); run with --headless to play without one");
    return 2;
  }
  session_.emplace();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // drawing goes to our own targets
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Frames are drawn offscreen, so a screenshot needs no window on the screen.
  if (taking_screenshot_) flags |= SDL_WINDOW_HIDDEN;
  const glm::ivec2 window_size = WindowSizeFor(options_);
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, w = window_size.x, h = window_size.y;
  if (const std::optional<WindowPlace> last = RestoredPlace()) {
    x = last->rect.x;
    y = last->rect.y;
    w = last->rect.width;
    h = last->rect.height;
    if (last->fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  }
  window_.reset(SDL_CreateWindow(options_.title.c_str(), x, y, w, h, flags));
  if (!window_) {
    Fail(std::string("cannot open a window (") + SDL_GetError() +
         "); run with --headless to play without one");
    return 2;
  }
  if (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) {
    // Leaving fullscreen comes back to this.
    SDL_Rect usable{0, 0, w, h};
    SDL_GetDisplayUsableBounds(0, &usable);
    if (x == SDL_WINDOWPOS_CENTERED) x = usable.x + (usable.w - w) / 2;
    if (y == SDL_WINDOWPOS_CENTERED) y = usable.y + (usable.h - h) / 2;
    windowed_ = {x, y, w, h};
  } else {
    FollowWindowedRect();
  }
  SetIcon();
  context_.reset(SDL_GL_CreateContext(window_.get()));
  if (!context_) {
    Fail(std::string("OpenGL 3.3 core is not available (") + SDL_GetError() +
         "); run with --headless to play without a window");
    return 2;
  }
  return std::nullopt;
}

std::optional<WindowPlace> DesktopSession::RestoredPlace() const {
  if (!options_.restore_window_place || options_.window_place_file.empty() || taking_screenshot_)
    return std::nullopt;
  std::optional<WindowPlace> last = ReadWindowPlace(options_.window_place_file);
  if (!last) return std::nullopt;
  std::vector<PlaceRect> displays;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(i, &usable) == 0)
      displays.push_back({usable.x, usable.y, usable.w, usable.h});
  }
  return FitOnDisplays(*last, displays);
}

void DesktopSession::SetIcon() {
  if (options_.icon.empty()) return;
  Result<Bitmap> icon = LoadPng(options_.icon);
  if (!icon) {
    Fail(icon.error() + "; the window has the desktop's default icon");
    return;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      icon->pixels.data(), icon->width, icon->height, 32, icon->width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(window_.get(), surface);  // SDL keeps its own copy
  SDL_FreeSurface(surface);
}

bool DesktopSession::Fullscreen() const {
  return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
}

void DesktopSession::FollowWindowedRect() {
  if (Fullscreen() || (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_MINIMIZED)) return;
  SDL_GetWindowPosition(window_.get(), &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(window_.get(), &windowed_.width, &windowed_.height);
}

void DesktopSession::ToggleFullscreen() {
  if (taking_screenshot_) return;
  const bool leaving = Fullscreen();
  if (!leaving) FollowWindowedRect();
  if (SDL_SetWindowFullscreen(window_.get(), leaving ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    Fail(std::string("cannot switch fullscreen (") + SDL_GetError() + ")");
    return;
  }
  if (leaving) {
    SDL_SetWindowSize(window_.get(), windowed_.width, windowed_.height);
    SDL_SetWindowPosition(window_.get(), windowed_.x, windowed_.y);
  }
}

int DesktopSession::Close(int code) {
  if (window_ && !taking_screenshot_ && !options_.window_place_file.empty()) {
    FollowWindowedRect();
    if (Status kept = WriteWindowPlace(options_.window_place_file, {windowed_, Fullscreen()});
        !kept)
      Fail(kept.error());
  }
  return loop_ ? loop_->Finish(code, presented_) : code;
}

glm::ivec2 DesktopSession::FollowDrawable() {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_.get(), &w, &h);
  const glm::ivec2 pixels(std::max(w, 1), std::max(h, 1));
  device_->SetScreenSize(Vector2(pixels));
  engine_.GetInput().SetScreenSize(Vector2(pixels));
  renderer_->SetNotch(device_->Info().notch);
  return pixels;
}

std::optional<int> DesktopSession::Open() {
#if defined(__GLIBC__)
  // A software GL allocates and frees frame-sized buffers every frame; with glibc's defaults
  // each is mapped, faulted in page by page and unmapped again, a third of the main thread's
  // CPU at 1080x1920. Kept in the heap they are reused; the peak is the same.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 32 << 20);
#endif
  if (std::optional<int> failed = OpenWindow()) return failed;
  renderer_ = std::make_unique<GlRenderer>(engine_.GetResources());
  if (Status ready = renderer_->Init(); !ready) {
    Fail(ready.error());
    return 2;
  }
  renderer_->SetComposeInWindow(!taking_screenshot_);

  // The scene reads the screen while it is built (the camera fits itself to it).
  auto owned_device = std::make_unique<EmulatedDevice>(options_.device);
  device_ = owned_device.get();
  Services::Of(engine_).SetDevice(std::move(owned_device));
  Services::Of(engine_).SetCanQuit(true);
  FollowDrawable();

  // The window's subsystems are up, so the sound's own initialisation does not race them.
  if (options_.open_audio) audio_ = std::async(std::launch::async, options_.open_audio);

  FrameLoopOptions loop;
  loop.quality = options_.quality;
  loop.script = options_.script;
  loop.fixed_step = taking_screenshot_;
  if (taking_screenshot_ && options_.screenshot_drawn_frames > 0)
    loop.first_drawn_frame = options_.screenshot_frames - options_.screenshot_drawn_frames + 1;
  loop.report_timings = options_.report_timings;
  loop_.emplace(engine_, *renderer_, std::move(loop));
  if (!loop_->Setup(options_.setup)) return 1;

  pointer_.emplace(window_.get(), engine_.GetInput());
  keys_.emplace(engine_.GetInput());
  if (options_.debug_gui && !taking_screenshot_) {
    gui_ = std::make_unique<ImGuiLayer>(window_.get(), context_.get());
    DebugGui::Of(engine_).enabled = gui_->available();
  }
  const double now = Now();
  loop_->Resume(now);
  deadline_ = now;
  return std::nullopt;
}

bool DesktopSession::HandleEvents() {
  SDL_Event event;
  bool quit = false;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) quit = true;
    if ((event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) && IsFullscreenKey(event.key)) {
      if (event.type == SDL_KEYDOWN && !event.key.repeat) ToggleFullscreen();
      continue;  // alt+enter is not also a confirm
    }
    if (event.type == SDL_WINDOWEVENT) {
      switch (event.window.event) {
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          FollowWindowedRect();
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          minimised_ = !taking_screenshot_;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
          minimised_ = false;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          unfocused_ = !taking_screenshot_;
          pointer_->Cancel();
          keys_->Cancel();
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          unfocused_ = false;
          break;
        default:
          break;
      }
    }
    if (gui_ && gui_->Handle(event, engine_)) continue;  // the debug interface took it
    pointer_->Handle(event);
    keys_->Handle(event);
  }
  return !quit;
}

void DesktopSession::Pace(double period) {
  if (taking_screenshot_ || period <= 0) return;
  deadline_ += period;
  const double after = Now();
  if (deadline_ < after - period) deadline_ = after;  // fell behind: no rush to catch up
  for (double remaining = deadline_ - Now(); remaining > 0; remaining = deadline_ - Now()) {
    if (remaining > 0.002)
      SDL_Delay(static_cast<Uint32>((remaining - 0.001) * 1000));
    else
      SDL_Delay(0);
  }
}

void DesktopSession::FollowAway() {
  const bool away = minimised_ || unfocused_;
  if (away == sound_held_) return;
  sound_held_ = away;
  Services::Of(engine_).GetAudio().SetPaused(away);
}

std::optional<int> DesktopSession::Frame() {
  // The game's own quit (its confirmation answered) ends the run as closing the window does.
  const bool open = HandleEvents() && !Services::Of(engine_).QuitRequested();
  // A device that arrives while the window is away starts held.
  if (audio_.valid() && audio_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    Services::Of(engine_).SetAudio(audio_.get());
    if (sound_held_) Services::Of(engine_).GetAudio().SetPaused(true);
  }
  FollowAway();
  if (!open) {
    if (options_.before_quit) {
      const std::string message = options_.before_quit(engine_);
      if (!message.empty() && !taking_screenshot_)
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, options_.title.c_str(), message.c_str(),
                                 window_.get());
    }
    return 0;
  }
  if (minimised_ || unfocused_) {
    // Paused: wait for the window to come back without spinning, and do not count the time.
    SDL_WaitEventTimeout(nullptr, 100);
    deadline_ = Now();
    loop_->Resume(deadline_);
    return std::nullopt;
  }
  const int want_vsync = taking_screenshot_ ? 0 : (engine_.Pacing().vsync_count > 0 ? 1 : 0);
  if (want_vsync != applied_vsync_) {
    SDL_GL_SetSwapInterval(want_vsync);  // a driver that refuses keeps its own setting
    applied_vsync_ = want_vsync;
  }
  const glm::ivec2 pixels = FollowDrawable();
  loop_->Frame(Now(), pixels);
  const int frames = loop_->FramesDrawn();
  if (taking_screenshot_ && frames >= std::max(options_.screenshot_frames, 1)) {
    const Bitmap shot = renderer_->ReadPixels();
    loop_->EndFrame(Now());
    if (options_.report_timings) loop_->FirstFrameShown();
    if (Status saved = WritePng(options_.screenshot, shot); !saved) {
      Fail(saved.error());
      return 1;
    }
    return 0;
  }
  if (taking_screenshot_ && frames == 1 && options_.report_timings) {
    renderer_->ReadPixels();  // waits for the frame to be finished
    loop_->FirstFrameShown();
  }
  if (!taking_screenshot_) {
    renderer_->Present(pixels);
    if (gui_) gui_->Draw(engine_);
    SDL_GL_SwapWindow(window_.get());
    loop_->FirstFrameShown();
    presented_ = true;
  }
  loop_->EndFrame(Now());
  if (options_.max_frames > 0 && frames >= options_.max_frames) return 0;
  Pace(loop_->Period());
  return std::nullopt;
}

}  // namespace

int RunDesktop(Engine& engine, const DesktopOptions& options) {
  DesktopSession session(engine, options);
  if (std::optional<int> failed = session.Open()) return *failed;
  for (;;)
    if (std::optional<int> code = session.Frame()) return session.Close(*code);
}

bool ShowMessageBox(const std::string& title, const std::string& text) {
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title.c_str(), text.c_str(), nullptr) ==
         0;
}

}  // namespace platform
