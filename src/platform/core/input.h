// Input as the game reads it: the pointer (the first finger or the left mouse button), the
// keys of a keyboard or game controller by what they do, and a controller's aim stick.
// Backends feed presses, moves, releases, keys and the stick; the engine turns them into
// per-frame flags.
//
//   if (input.KeyPressed(Key::kLeft)) StepAim(-1);   // a press or a key repeat this frame
//   input.ConsumeKey(Key::kConfirm);                  // later readers in this frame see nothing
#pragma once

#include <array>
#include <cstddef>

#include "platform/core/math.h"

namespace platform {

struct PointerState {
  bool pressed_this_frame = false;
  bool held = false;
  bool released_this_frame = false;
  Vector2 position{0};  // pixels, origin at the bottom-left of the screen
};

// Keys by their role, the same for a keyboard and a controller: the desktop maps arrows and
// A/D, space and enter, escape and tab, and a controller's D-pad and buttons onto these.
enum class Key { kLeft, kRight, kUp, kDown, kConfirm, kBack, kNext, kPrevious };
inline constexpr std::size_t kKeyCount = 8;

// What the player used last, for the hints a screen shows: a finger or the mouse, a keyboard,
// or a game controller.
enum class InputSource { kPointer, kKeyboard, kController };

class Input {
 public:
  const PointerState& Pointer() const { return pointer_; }

  // Went down (or repeated while held) since the last frame, and not consumed.
  bool KeyPressed(Key key) const { return keys_[Index(key)].pressed; }
  bool KeyHeld(Key key) const { return keys_[Index(key)].held; }
  // Marks this frame's press as used, so the next reader does not act on it too.
  void ConsumeKey(Key key) { keys_[Index(key)].pressed = false; }
  // The aim stick's sideways position, -1 (left) to +1, 0 inside its dead zone.
  float AimAxis() const { return aim_axis_; }
  Vector2 ScreenSize() const { return screen_size_; }
  // The source of the latest press (a key letting go does not count), as of this frame.
  InputSource LastSource() const { return source_; }
  void SetScreenSize(Vector2 size) { screen_size_ = size; }

  // >> backend side: events since the last frame
  void FeedPress(Vector2 position);
  void FeedMove(Vector2 position);
  void FeedRelease(Vector2 position);
  // `repeat`: the system's key repeat while held, which presses again.
  void FeedKey(Key key, bool down, bool repeat = false,
               InputSource source = InputSource::kKeyboard);
  // A stick moved off its rest counts as the controller's press.
  void FeedAimAxis(float value) {
    pending_axis_ = value;
    if (value != 0) pending_source_ = InputSource::kController;
  }
  // Where the latest fed event put the pointer (the next frame's position).
  Vector2 PendingPosition() const { return pending_position_; }
  // Whether the next frame will see a press or a release.
  bool PendingPress() const { return pending_press_; }
  bool PendingRelease() const { return pending_release_; }
  // Called by the engine at the start of a frame.
  void BeginFrame();

 private:
  struct KeyState {
    bool pressed = false;
    bool held = false;
  };
  struct PendingKey {
    int presses = 0;
    bool down = false;
  };
  static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }

  PointerState pointer_;
  std::array<KeyState, kKeyCount> keys_{};
  std::array<PendingKey, kKeyCount> pending_keys_{};
  float aim_axis_ = 0;
  float pending_axis_ = 0;
  Vector2 screen_size_{1080, 1920};
  InputSource source_ = InputSource::kPointer;
  InputSource pending_source_ = InputSource::kPointer;
  bool pending_press_ = false;
  bool pending_release_ = false;
  bool down_ = false;
  Vector2 pending_position_{0};
};

}  // namespace platform
