#include "platform/haptics/recording_haptics.h"

namespace platform {

void RecordingHaptics::MediumImpact() {
  pulse_times_.push_back(clock_ ? clock_() : 0.0);
}

}  // namespace platform
