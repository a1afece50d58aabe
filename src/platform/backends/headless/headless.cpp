#include "platform/backends/headless/headless.h"

#include <cmath>
#include <memory>

#include "platform/device/fixed_device.h"
#include "platform/services/services.h"

namespace platform {

HeadlessRunner::HeadlessRunner(Engine& engine, float frame_seconds)
    : engine_(engine), frame_seconds_(frame_seconds) {}

void HeadlessRunner::SetDevice(const DeviceInfo& device) {
  Services::Of(engine_).SetDevice(std::make_unique<FixedDevice>(device));
  SetScreenSize(device.screen_size);
}

void HeadlessRunner::PlayScript(TouchScript script) {
  script_ = std::move(script);
  script_time_ = 0;
}

void HeadlessRunner::Press(Vector2 pixels) {
  pointer_ = pixels;
  engine_.GetInput().FeedPress(pixels);
}

void HeadlessRunner::MoveTo(Vector2 pixels) {
  pointer_ = pixels;
  engine_.GetInput().FeedMove(pixels);
}

void HeadlessRunner::Release() {
  engine_.GetInput().FeedRelease(pointer_);
}

void HeadlessRunner::Tap(Vector2 pixels, int frames) {
  Press(pixels);
  Frames(frames < 1 ? 1 : frames);
  Release();
  Frame();
}

void HeadlessRunner::Frame() {
  Input& input = engine_.GetInput();
  if (script_) script_->Feed(script_time_, input);
  float seconds = frame_seconds_;
  // A press and release fed together show as a press this frame and a release the next.
  if (frame_times_)
    seconds = frame_times_->Next(run_seconds_, input.PendingPress(),
                                 input.PendingRelease() && !input.PendingPress());
  if (script_) script_time_ += seconds;
  run_seconds_ += seconds;
  engine_.Frame(seconds);
}

void HeadlessRunner::Frames(int count) {
  for (int i = 0; i < count; ++i) Frame();
}

void HeadlessRunner::Seconds(float seconds) {
  if (!frame_times_) {
    Frames(static_cast<int>(std::ceil(seconds / frame_seconds_ - 1e-4f)));
    return;
  }
  const double end = run_seconds_ + seconds - 1e-4;
  do Frame();
  while (run_seconds_ < end);
}

bool HeadlessRunner::Until(const std::function<bool()>& done, int max_frames) {
  for (int i = 0; i < max_frames; ++i) {
    Frame();
    if (done()) return true;
  }
  return false;
}

}  // namespace platform
