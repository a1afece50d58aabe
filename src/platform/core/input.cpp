#include "platform/core/input.h"

namespace platform {

void Input::FeedPress(Vector2 position) {
  pending_position_ = position;
  if (!down_) pending_press_ = true;
  down_ = true;
}

void Input::FeedMove(Vector2 position) {
  pending_position_ = position;
}

void Input::FeedRelease(Vector2 position) {
  pending_position_ = position;
  if (down_) pending_release_ = true;
  down_ = false;
}

void Input::BeginFrame() {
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
