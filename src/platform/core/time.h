// The engine's clocks. Game time scales with time_scale; the realtime clock does not.
// On the headless backend every clock is simulated and advances by exactly the frame's time.
#pragma once

#include <cstdint>

namespace platform {

class Time {
 public:
  static constexpr float kFixedStep = 0.02f;  // seconds per physics step

  float DeltaTime() const { return delta_time_; }              // this frame, scaled
  float UnscaledDeltaTime() const { return unscaled_delta_; }  // this frame, real
  float FixedDeltaTime() const { return kFixedStep; }
  double GameTime() const { return game_time_; }  // scaled seconds since start
  double Realtime() const { return realtime_; }   // seconds since start
  std::uint64_t FrameCount() const { return frame_count_; }
  float TimeScale() const { return time_scale_; }
  void SetTimeScale(float scale) { time_scale_ = scale < 0 ? 0 : scale; }

 private:
  friend class Engine;
  float delta_time_ = 0;
  float unscaled_delta_ = 0;
  double game_time_ = 0;
  double realtime_ = 0;
  std::uint64_t frame_count_ = 0;
  float time_scale_ = 1;
};

}  // namespace platform
