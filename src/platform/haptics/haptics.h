// Haptic feedback. The game uses one kind only: a medium-impact pulse.
//   Haptics& haptics = ...;   // owned by the front-end, outlives the game
//   haptics.MediumImpact();   // fire and forget; a device without haptics does nothing
// Headless runs use RecordingHaptics (recording_haptics.h).
#pragma once

namespace platform {

class Haptics {
 public:
  virtual ~Haptics() = default;
  virtual void MediumImpact() = 0;
};

}  // namespace platform
