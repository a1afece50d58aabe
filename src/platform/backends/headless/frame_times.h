// Frame-time profiles for headless runs: how long each simulated frame lasts, so a run can be
// played the way a slow phone or a busy browser would pace it, and replayed exactly.
//
//   steady:0.09              every frame 90 ms
//   jitter:0.01-0.12         each frame drawn from [10 ms, 120 ms] by a generator of its own,
//   jitter:0.01-0.12:7       seeded (1 unless given), so the same profile gives the same frames
//   hitch:press:0.4          the frame that sees each press lasts 0.4 s
//   hitch:release:0.4        the frame that sees each release lasts 0.4 s
//   hitch:release+0.1:0.4    the frame in which 0.1 s after each release falls lasts 0.4 s (a
//                            shot's speed-up ends 0.1 s after the release)
//
// Parts join with commas: "jitter:0.01-0.12,hitch:release:0.4". At most one base (steady or
// jitter; without one, 1/60 s); hitches replace the base for their frame only.
//
//   Result<FrameTimes> times = FrameTimes::Parse("steady:0.09");
//   runner.SetFrameTimes(*times);           // HeadlessRunner asks it before every frame
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"

namespace platform {

class FrameTimes {
 public:
  static constexpr float kShortest = 0.001f;  // seconds; shorter frames are refused
  static constexpr float kLongest = 1.0f;     // the engine clips frames longer than a third

  enum class Event { kPress, kRelease };
  struct Hitch {
    Event after = Event::kRelease;
    float offset = 0;   // seconds after the frame that sees the event
    float seconds = 0;  // the long frame's length
  };

  // A steady 1/60 s.
  FrameTimes();
  static Result<FrameTimes> Parse(std::string_view text);
  // The text Parse takes, as the profile is now.
  const std::string& Text() const { return text_; }

  // The length of the next frame, which starts `now` seconds into the run and sees a press
  // and/or a release.
  float Next(double now, bool press, bool release);

 private:
  float base();

  std::string text_;
  float steady_ = 1.0f / 60;
  std::optional<std::pair<float, float>> jitter_;
  std::mt19937 generator_;
  std::vector<Hitch> hitches_;
  // Per hitch: when its frame is due (the event's frame start plus the offset), if pending.
  std::vector<std::optional<double>> due_;
};

}  // namespace platform
