#include "platform/backends/web/web.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "platform/backends/gl/frame_loop.h"
#include "platform/backends/gl/gl_renderer.h"
#include "platform/device/device.h"
#include "platform/services/services.h"

// The page's side of the backend. Each reads or tells the page something small; the page's
// state lives in Module.skidlane (web_pre.js).
// clang-format off
EM_JS(double, skidlane_js_dpr, (), { return window.devicePixelRatio || 1; });
EM_JS(void, skidlane_js_css_size, (double* width, double* height), {
  const canvas = Module.canvas;
  const box = canvas.getBoundingClientRect();
  HEAPF64[width >> 3] = box.width || window.innerWidth;
  HEAPF64[height >> 3] = box.height || window.innerHeight;
});
// Safe-area insets in CSS pixels (top, right, bottom, left) from the page"s custom properties,
// which it sets to env(safe-area-inset-*).
EM_JS(void, skidlane_js_safe_area, (double* insets), {
  const style = getComputedStyle(document.documentElement);
  const names = ["top", "right", "bottom", "left"];
  for (let i = 0; i < 4; ++i) {
    const value = parseFloat(style.getPropertyValue("--skidlane-safe-" + names[i]));
    HEAPF64[(insets >> 3) + i] = isFinite(value) ? Math.max(value, 0) : 0;
  }
});
EM_JS(int, skidlane_js_hidden, (), { return document.hidden ? 1 : 0; });
EM_JS(double, skidlane_js_now, (), { return performance.now() / 1000; });
EM_JS(char*, skidlane_js_language, (), {
  const language = (navigator.languages && navigator.languages[0]) || navigator.language || "";
  return allocateUTF8(language);
});
EM_JS(int, skidlane_js_holds_save, (), { return Module.skidlane && Module.skidlane.holdsSave ? 1 : 0; });
EM_JS(void, skidlane_js_write_through, (), { if (Module.skidlane) Module.skidlane.writeThrough(); });
EM_JS(double, skidlane_js_arrival, (), { return Module.skidlane ? Module.skidlane.arrival() : 1; });
EM_JS(void, skidlane_js_vibrate, (int ms), { if (navigator.vibrate) navigator.vibrate(ms); });
EM_JS(void, skidlane_js_status, (const char* scene, float loading, const char* game, int frames,
                                 const char* quality), {
  const status = window.skidlaneStatus || (window.skidlaneStatus = {frames: 0, firstFrameMs: null});
  if (frames > 0 && status.firstFrameMs === null) status.firstFrameMs = performance.now();
  status.frames = frames;
  status.scene = UTF8ToString(scene);
  status.loading = loading;
  const fields = UTF8ToString(game);
  if (fields) Object.assign(status, JSON.parse("{" + fields + "}"));
  status.quality = UTF8ToString(quality);
  status.saved = Module.skidlane ? Module.skidlane.saved : 0;
});
EM_JS(void, skidlane_js_audio_open, (const char* folder, const char* loops), {
  Module.skidlane.audio.open(UTF8ToString(folder), JSON.parse(UTF8ToString(loops)));
});
EM_JS(void, skidlane_js_audio_play, (const char* name), { Module.skidlane.audio.play(UTF8ToString(name)); });
EM_JS(void, skidlane_js_audio_stop, (const char* name), { Module.skidlane.audio.stop(UTF8ToString(name)); });
EM_JS(int, skidlane_js_open_url, (const char* url), {
  return window.open(UTF8ToString(url), "_blank", "noopener") ? 1 : 0;
});
// clang-format on

namespace platform {
namespace {

class WebDevice final : public Device {
 public:
  DeviceInfo Info() const override { return info_; }
  void Set(DeviceInfo info) { info_ = std::move(info); }

 private:
  DeviceInfo info_ = PlainDevice({1, 1}, "web");
};

class WebAudio final : public AudioDevice {
 public:
  void Play(std::string_view name) override { skidlane_js_audio_play(std::string(name).c_str()); }
  void StopAll(std::string_view name) override {
    skidlane_js_audio_stop(std::string(name).c_str());
  }
};

class WebHaptics final : public Haptics {
 public:
  void MediumImpact() override { skidlane_js_vibrate(20); }
};

class WebUrlOpener final : public UrlOpener {
 public:
  Status Open(const std::string& url) override {
    if (!url.starts_with("https://") && !url.starts_with("mailto:"))
      return Error{"only https: and mailto: addresses are opened, not '" + url + "'"};
    // A page that blocks pop-ups returns nothing; the address was still handed over.
    skidlane_js_open_url(url.c_str());
    return Status::Ok();
  }
};

// Browser keys (KeyboardEvent.key) to the game's keys.
std::optional<Key> KeyFor(const EmscriptenKeyboardEvent& event) {
  const std::string key = event.key;
  if (key == "ArrowLeft" || key == "a" || key == "A") return Key::kLeft;
  if (key == "ArrowRight" || key == "d" || key == "D") return Key::kRight;
  if (key == "ArrowUp" || key == "w" || key == "W") return Key::kUp;
  if (key == "ArrowDown" || key == "s" || key == "S") return Key::kDown;
  if (key == " " || key == "Enter") return Key::kConfirm;
  if (key == "Escape" || key == "Backspace") return Key::kBack;
  if (key == "Tab") return event.shiftKey ? Key::kPrevious : Key::kNext;
  return std::nullopt;
}

class WebSession {
 public:
  WebSession(std::unique_ptr<Engine> engine, WebOptions options)
      : engine_(std::move(engine)), options_(std::move(options)) {}

  int Open();
  void Frame();

 private:
  glm::ivec2 FollowCanvas();
  void Report();
  void Listen();
  Vector2 ToPixels(double css_x, double css_y) const {
    return {static_cast<float>(css_x * dpr_), static_cast<float>(pixels_.y - css_y * dpr_)};
  }

  static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* self);
  static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* self);
  static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* self);
  static EM_BOOL OnBlur(int type, const EmscriptenFocusEvent* event, void* self);
  void Cancel();

  std::unique_ptr<Engine> engine_;
  WebOptions options_;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
  std::unique_ptr<GlRenderer> renderer_;
  std::optional<FrameLoop> loop_;
  WebDevice* device_ = nullptr;
  glm::ivec2 pixels_{1, 1};
  double dpr_ = 1;
  bool hidden_ = false;
  bool mouse_down_ = false;
  bool finger_down_ = false;
  long finger_ = 0;
  std::vector<Key> held_;
};

constexpr const char* kCanvas = "#canvas";

glm::ivec2 WebSession::FollowCanvas() {
  double css_w = 1, css_h = 1;
  skidlane_js_css_size(&css_w, &css_h);
  dpr_ = skidlane_js_dpr();
  const glm::ivec2 pixels(std::max(1, static_cast<int>(std::lround(css_w * dpr_))),
                          std::max(1, static_cast<int>(std::lround(css_h * dpr_))));
  if (pixels != pixels_) {
    emscripten_set_canvas_element_size(kCanvas, pixels.x, pixels.y);
    pixels_ = pixels;
  }
  double insets[4] = {0, 0, 0, 0};  // top, right, bottom, left
  skidlane_js_safe_area(insets);
  DeviceInfo info = PlainDevice(Vector2(pixels), "web");
  const float top = static_cast<float>(insets[0] * dpr_),
              right = static_cast<float>(insets[1] * dpr_);
  const float bottom = static_cast<float>(insets[2] * dpr_),
              left = static_cast<float>(insets[3] * dpr_);
  info.safe_area = {left, bottom, std::max(1.0f, pixels.x - left - right),
                    std::max(1.0f, pixels.y - top - bottom)};
  device_->Set(info);
  engine_->GetInput().SetScreenSize(Vector2(pixels));
  return pixels;
}

int WebSession::Open() {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = false;
  attributes.depth = false;  // drawing goes to our own targets
  attributes.stencil = false;
  attributes.antialias = false;
  attributes.preserveDrawingBuffer = false;
  context_ = emscripten_webgl_create_context(kCanvas, &attributes);
  if (context_ <= 0) {
    std::fprintf(stderr, "skidlane: this browser cannot open WebGL 2 (%d)\n",
                 static_cast<int>(context_));
    return 2;
  }
  emscripten_webgl_make_context_current(context_);
  renderer_ = std::make_unique<GlRenderer>(engine_->GetResources());
  if (Status ready = renderer_->Init(); !ready) {
    std::fprintf(stderr, "skidlane: %s\n", ready.error().c_str());
    return 2;
  }
  // The canvas is presented at the size it is drawn: smaller scenes go straight to it.
  renderer_->SetComposeInWindow(true);
  auto device = std::make_unique<WebDevice>();
  device_ = device.get();
  Services::Of(*engine_).SetDevice(std::move(device));
  FollowCanvas();
  FrameLoopOptions loop;
  loop.quality = options_.quality;
  loop_.emplace(*engine_, *renderer_, std::move(loop));
  if (!loop_->Setup(options_.setup)) return 1;
  Listen();
  loop_->Resume(skidlane_js_now());
  return 0;
}

void WebSession::Listen() {
  emscripten_set_touchstart_callback(kCanvas, this, true, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, this, true, OnTouch);
  emscripten_set_touchend_callback(kCanvas, this, true, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, this, true, OnTouch);
  emscripten_set_mousedown_callback(kCanvas, this, true, OnMouse);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, OnMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, OnMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, OnKey);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, OnBlur);
}

EM_BOOL WebSession::OnTouch(int type, const EmscriptenTouchEvent* event, void* self) {
  auto& s = *static_cast<WebSession*>(self);
  Input& input = s.engine_->GetInput();
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& touch = event->touches[i];
    if (!touch.isChanged) continue;
    const Vector2 at =
        s.ToPixels(static_cast<double>(touch.targetX), static_cast<double>(touch.targetY));
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
      if (s.finger_down_ || s.mouse_down_) continue;  // the first finger aims
      s.finger_down_ = true;
      s.finger_ = touch.identifier;
      input.FeedPress(at);
    } else if (!s.finger_down_ || touch.identifier != s.finger_) {
      continue;
    } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
      input.FeedMove(at);
    } else {
      s.finger_down_ = false;
      input.FeedRelease(at);
    }
  }
  return true;  // no scrolling, zooming or mouse events made up from the touch
}

EM_BOOL WebSession::OnMouse(int type, const EmscriptenMouseEvent* event, void* self) {
  auto& s = *static_cast<WebSession*>(self);
  if (s.finger_down_) return false;
  Input& input = s.engine_->GetInput();
  const Vector2 at =
      s.ToPixels(static_cast<double>(event->targetX), static_cast<double>(event->targetY));
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && event->button == 0) {
    s.mouse_down_ = true;
    input.FeedPress(at);
  } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
    input.FeedMove(at);
  } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && event->button == 0 && s.mouse_down_) {
    s.mouse_down_ = false;
    input.FeedRelease(at);
  }
  return type == EMSCRIPTEN_EVENT_MOUSEDOWN;
}

EM_BOOL WebSession::OnKey(int type, const EmscriptenKeyboardEvent* event, void* self) {
  auto& s = *static_cast<WebSession*>(self);
  const std::optional<Key> key = KeyFor(*event);
  if (!key) return false;
  const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
  s.engine_->GetInput().FeedKey(*key, down, down && event->repeat);
  if (down)
    s.held_.push_back(*key);
  else
    std::erase(s.held_, *key);
  return true;
}

EM_BOOL WebSession::OnBlur(int, const EmscriptenFocusEvent*, void* self) {
  static_cast<WebSession*>(self)->Cancel();
  return false;
}

// A press must not outlive the focus, or the game would see the finger held forever.
void WebSession::Cancel() {
  Input& input = engine_->GetInput();
  if (mouse_down_ || finger_down_) input.FeedRelease(input.Pointer().position);
  mouse_down_ = finger_down_ = false;
  for (Key key : held_) input.FeedKey(key, false);
  held_.clear();
}

void WebSession::Report() {
  // The status the page's tests and figures read (window.skidlaneStatus).
  const bool loading = WebContentArrival() < 1 || loop_->FramesDrawn() < 1;
  const std::string game = options_.status ? options_.status() : std::string();
  skidlane_js_status(loading ? "loading" : "game", WebContentArrival(), game.c_str(),
                     loop_->FramesDrawn(), QualityName(loop_->Quality()).c_str());
}

void WebSession::Frame() {
  const bool hidden = skidlane_js_hidden() != 0;
  if (hidden) {
    if (!hidden_) Cancel();
    hidden_ = true;
    return;  // paused: the sound is suspended by the page
  }
  if (hidden_) {
    hidden_ = false;
    loop_->Resume(skidlane_js_now());
  }
  const glm::ivec2 pixels = FollowCanvas();
  loop_->Frame(skidlane_js_now(), pixels);
  renderer_->Present(pixels);
  loop_->FirstFrameShown();
  loop_->EndFrame(skidlane_js_now());
  Report();
}

}  // namespace

int RunWeb(std::unique_ptr<Engine> engine, WebOptions options) {
  // The session lives as long as the page: the browser calls its frames after main returns.
  auto* session = new WebSession(std::move(engine), std::move(options));
  if (const int code = session->Open(); code != 0) return code;
  emscripten_set_main_loop_arg([](void* s) { static_cast<WebSession*>(s)->Frame(); }, session, 0,
                               false);
  return 0;
}

const char* WebSaveFolder() {
  return "/save";
}

bool WebHoldsSave() {
  return skidlane_js_holds_save() != 0;
}

void WebWriteSaveThrough() {
  skidlane_js_write_through();
}

std::string WebSystemLocale() {
  char* language = skidlane_js_language();
  std::string locale = language ? language : "";
  std::free(language);
  std::replace(locale.begin(), locale.end(), '-', '_');
  return locale;
}

std::unique_ptr<AudioDevice> OpenWebAudio(const std::string& folder,
                                          const std::vector<WebAudioLoop>& looping) {
  std::string loops = "{";
  for (const WebAudioLoop& loop : looping) {
    if (loops.size() > 1) loops += ",";
    loops += "\"" + loop.name + "\":[" + std::to_string(loop.fade_in_ms) + "," +
             std::to_string(loop.fade_out_ms) + "]";
  }
  loops += "}";
  skidlane_js_audio_open(folder.c_str(), loops.c_str());
  return std::make_unique<WebAudio>();
}

std::unique_ptr<Haptics> OpenWebHaptics() {
  return std::make_unique<WebHaptics>();
}

std::unique_ptr<UrlOpener> OpenWebUrlOpener() {
  return std::make_unique<WebUrlOpener>();
}

float WebContentArrival() {
  return static_cast<float>(skidlane_js_arrival());
}

}  // namespace platform
