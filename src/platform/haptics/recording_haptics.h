// Headless haptics: keeps the time of every pulse, for tests to read back.
//   RecordingHaptics haptics([&] { return clock.now(); });
//   haptics.MediumImpact();
//   EXPECT_EQ(haptics.pulse_times().size(), 1u);
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/haptics/haptics.h"

namespace platform {

class RecordingHaptics final : public Haptics {
 public:
  // Without a clock every pulse is stamped 0.
  explicit RecordingHaptics(std::function<double()> clock = {}) : clock_(std::move(clock)) {}

  void MediumImpact() override;

  const std::vector<double>& pulse_times() const { return pulse_times_; }  // seconds
  void Clear() { pulse_times_.clear(); }

 private:
  std::function<double()> clock_;
  std::vector<double> pulse_times_;
};

}  // namespace platform
