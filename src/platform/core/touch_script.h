// A replay of timed touches, so that a run (headless or in the window) can aim, shoot and be
// looked at mid-game. One step per line: time in seconds since the first frame, the action,
// and where, as fractions of the screen from its top-left corner (as in a screenshot):
//
//   # aim to the right and hold
//   0.5  press    0.5  0.55
//   0.6  release
//   1.0  press    0.5  0.55
//   1.3  move     0.8  0.55
//   2.5  release              # lifts where the finger is; "release X Y" moves first
//
// Keys and a controller's stick take the same lines: "key NAME" presses and lets go,
// "keydown NAME" and "keyup NAME" hold and let go, "stick X" puts the aim stick at X (-1 left
// to 1 right, 0 centred). NAME is one of left, right, up, down, confirm, back, next, previous.
//
//   2.0  key      left               # one aim step to the left
//   2.5  key      confirm            # shoot
//
// Blank lines and text after '#' are ignored. Times never go back; press and release
// alternate, starting with a press.
//
//   Result<TouchScript> script = TouchScript::Load("aim.txt");   // errors name file and line
//   script->Feed(seconds_since_start, engine.GetInput());          // before each frame
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/input.h"
#include "platform/core/result.h"

namespace platform {

enum class TouchAction { kPress, kMove, kRelease, kKey, kKeyDown, kKeyUp, kStick };

struct TouchStep {
  double time = 0;  // seconds since the first frame
  TouchAction action = TouchAction::kPress;
  bool has_position = false;  // a release may leave the finger where it is
  Vector2 at{0};              // fractions of the screen, from the top-left corner
  Key key = Key::kConfirm;    // key actions
  float axis = 0;             // stick
  int line = 0;
};

class TouchScript {
 public:
  // `source` names the text in error messages ("aim.txt:3: ...").
  static Result<TouchScript> Parse(std::string_view text, std::string_view source);
  static Result<TouchScript> Load(const std::filesystem::path& file);

  // Feeds every step due by `seconds` into `input`, in pixels of its screen size. A step is
  // due in the first frame that starts at or after its time.
  void Feed(double seconds, Input& input);

  const std::vector<TouchStep>& Steps() const { return steps_; }
  bool Finished() const { return next_ >= steps_.size(); }
  // The time of the last step.
  double Length() const { return steps_.empty() ? 0 : steps_.back().time; }

  // Pixels, origin bottom-left, of a screen fraction measured from the top-left.
  static Vector2 ToPixels(Vector2 fraction, Vector2 screen_size);

 private:
  std::vector<TouchStep> steps_;
  std::size_t next_ = 0;
};

}  // namespace platform
