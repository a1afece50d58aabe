#include "platform/backends/headless/headless.h"

#include <cmath>

namespace platform {

HeadlessRunner::HeadlessRunner(Engine& engine, float frame_seconds)
    : engine_(engine), frame_seconds_(frame_seconds) {}

void HeadlessRunner::Press(Vector2 pixels) {
  pointer_ = pixels;
  engine_.GetInput().FeedPress(pixels);
}

void HeadlessRunner::MoveTo(Vector2 pixels) {
  pointer_ = pixels;
  engine_.GetInput().FeedMove(pixels);
}

void HeadlessRunner::Release() { engine_.GetInput().FeedRelease(pointer_); }

void HeadlessRunner::Tap(Vector2 pixels, int frames) {
  Press(pixels);
  Frames(frames < 1 ? 1 : frames);
  Release();
  Frame();
}

void HeadlessRunner::Frame() { engine_.Frame(frame_seconds_); }

void HeadlessRunner::Frames(int count) {
  for (int i = 0; i < count; ++i) Frame();
}

void HeadlessRunner::Seconds(float seconds) {
  Frames(static_cast<int>(std::ceil(seconds / frame_seconds_ - 1e-4f)));
}

bool HeadlessRunner::Until(const std::function<bool()>& done, int max_frames) {
  for (int i = 0; i < max_frames; ++i) {
    Frame();
    if (done()) return true;
  }
  return false;
}

}  // namespace platform
