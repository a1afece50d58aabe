#include "platform/core/input.h"

namespace platform {

void Input::FeedPress(Vector2 position) {
  pending_position_ = position;
  if (!down_) pending_press_ = true;
  down_ = true;
  pending_source_ = InputSource::kPointer;
}

void Input::FeedMove(Vector2 position) {
  pending_position_ = position;
}

void Input::FeedRelease(Vector2 position) {
  pending_position_ = position;
  if (down_) pending_release_ = true;
  down_ = false;
}

void Input::FeedKey(Key key, bool down, bool repeat, InputSource source) {
  PendingKey& pending = pending_keys_[Index(key)];
  if (down) pending_source_ = source;
  if (down && (!pending.down || repeat)) ++pending.presses;
  pending.down = down;
}

void Input::BeginFrame() {
  // A press between two frames counts once, even when released before the frame.
  for (std::size_t i = 0; i < kKeyCount; ++i) {
    keys_[i].pressed = pending_keys_[i].presses > 0;
    keys_[i].held = pending_keys_[i].down;
    pending_keys_[i].presses = 0;
  }
  aim_axis_ = pending_axis_;
  source_ = pending_source_;

  pointer_.pressed_this_frame = false;
  pointer_.released_this_frame = false;
  pointer_.position = pending_position_;
  // A press and release between two frames still shows as one frame held.
  if (pending_press_) {
    pending_press_ = false;
    pointer_.pressed_this_frame = true;
    pointer_.held = true;
  } else if (pending_release_) {
    pending_release_ = false;
    pointer_.released_this_frame = true;
    pointer_.held = false;
  }
}

}  // namespace platform
