// The headless backend: runs an engine without a window, sound device or real clock.
// Tests, the level checker, benchmarks and `skidlane --headless` drive the game through it.
//
//   Engine engine;
//   HeadlessRunner run(engine);          // 60 frames per second of simulated time
//   run.SetScreenSize({1080, 1920});
//   run.Press({540, 300});               // the next frame sees the press
//   run.Frames(10);
//   run.MoveTo({700, 300});
//   run.Release();
//   bool parked = run.Until([&] { return game.Parked(); }, 600);
//
// A phone to emulate: run.SetDevice(*FindDevicePreset("iphone-x")) installs it in the
// services and takes its screen size. A touch script (touch_script.h) replays itself:
// run.PlayScript(std::move(*script)) feeds each step in the frame its time comes due.
// Frames of other lengths: run.SetFrameTimes(*FrameTimes::Parse("jitter:0.01-0.12")) paces
// every frame by the profile (frame_times.h) instead of the fixed frame length.
#pragma once

#include <functional>
#include <optional>

#include "platform/backends/headless/frame_times.h"
#include "platform/core/engine.h"
#include "platform/core/touch_script.h"
#include "platform/device/device.h"

namespace platform {

class HeadlessRunner {
 public:
  explicit HeadlessRunner(Engine& engine, float frame_seconds = 1.0f / 60);

  Engine& GetEngine() { return engine_; }
  float FrameSeconds() const { return frame_seconds_; }
  void SetFrameSeconds(float seconds) { frame_seconds_ = seconds; }
  // From now on each frame lasts what the profile says; FrameSeconds() is then unused.
  void SetFrameTimes(FrameTimes times) { frame_times_ = std::move(times); }
  const FrameTimes* GetFrameTimes() const { return frame_times_ ? &*frame_times_ : nullptr; }
  // Simulated seconds run by this runner so far.
  double RunSeconds() const { return run_seconds_; }
  void SetScreenSize(Vector2 pixels) { engine_.GetInput().SetScreenSize(pixels); }
  Vector2 ScreenSize() const { return engine_.GetInput().ScreenSize(); }
  void SetDevice(const DeviceInfo& device);

  // Replaces any script still playing; its times count from the next frame.
  void PlayScript(TouchScript script);
  const TouchScript* Script() const { return script_ ? &*script_ : nullptr; }

  // >> scripted pointer; each takes effect in the next frame
  void Press(Vector2 pixels);
  void MoveTo(Vector2 pixels);
  void Release();
  // Press, hold for `frames` frames, release and run one more frame.
  void Tap(Vector2 pixels, int frames = 1);
  Vector2 PointerPosition() const { return pointer_; }

  // >> running
  void Frame();
  void Frames(int count);
  // Runs frames until `seconds` of simulated time have passed (at least one frame).
  void Seconds(float seconds);
  // Runs frames until `done` holds (checked after each frame); false when the limit is hit.
  bool Until(const std::function<bool()>& done, int max_frames);

 private:
  Engine& engine_;
  float frame_seconds_;
  Vector2 pointer_{0};
  std::optional<TouchScript> script_;
  double script_time_ = 0;
  std::optional<FrameTimes> frame_times_;
  double run_seconds_ = 0;
};

}  // namespace platform
