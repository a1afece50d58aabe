// Haptic feedback. The game uses one kind only: a medium-impact pulse.
//   Haptics& haptics = ...;   // owned by the front-end, outlives the game
//   haptics.MediumImpact();   // fire and forget; a device without haptics does nothing
// Tests use RecordingHaptics (recording_haptics.h); runs nobody holds use NoHaptics.
#pragma once

namespace platform {

class Haptics {
 public:
  virtual ~Haptics() = default;
  virtual void MediumImpact() = 0;
};

// Pulses nothing and keeps nothing.
class NoHaptics final : public Haptics {
 public:
  void MediumImpact() override {}
};

}  // namespace platform
