// Pointer input as the game reads it: the first finger or the left mouse button.
// Backends feed presses, moves and releases; the engine turns them into per-frame flags.
#pragma once

#include "platform/core/math.h"

namespace platform {

struct PointerState {
  bool pressed_this_frame = false;
  bool held = false;
  bool released_this_frame = false;
  Vector2 position{0};  // pixels, origin at the bottom-left of the screen
};

class Input {
 public:
  const PointerState& Pointer() const { return pointer_; }
  Vector2 ScreenSize() const { return screen_size_; }
  void SetScreenSize(Vector2 size) { screen_size_ = size; }

  // >> backend side: events since the last frame
  void FeedPress(Vector2 position);
  void FeedMove(Vector2 position);
  void FeedRelease(Vector2 position);
  // Where the latest fed event put the pointer (the next frame's position).
  Vector2 PendingPosition() const { return pending_position_; }
  // Called by the engine at the start of a frame.
  void BeginFrame();

 private:
  PointerState pointer_;
  Vector2 screen_size_{1080, 1920};
  bool pending_press_ = false;
  bool pending_release_ = false;
  bool down_ = false;
  Vector2 pending_position_{0};
};

}  // namespace platform
