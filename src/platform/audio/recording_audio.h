// Headless audio: keeps every request with the time it was made, for tests to read back.
//   RecordingAudio audio([&] { return clock.now(); });  // seconds, from the simulated clock
//   audio.Play("coin_get");
//   EXPECT_EQ(audio.PlayTimes("coin_get"), (std::vector<double>{0.6, 0.75}));
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/audio.h"

namespace platform {

struct AudioRequest {
  enum class Kind { kPlay, kStopAll };
  Kind kind = Kind::kPlay;
  std::string name;
  double time = 0.0;  // seconds, from the clock given at construction
};

class RecordingAudio final : public AudioDevice {
 public:
  // Without a clock every request is stamped 0.
  explicit RecordingAudio(std::function<double()> clock = {}) : clock_(std::move(clock)) {}

  void Play(std::string_view name) override { Record(AudioRequest::Kind::kPlay, name); }
  void StopAll(std::string_view name) override { Record(AudioRequest::Kind::kStopAll, name); }

  const std::vector<AudioRequest>& requests() const { return requests_; }
  // Times of the plays (or stops) of one name, in order.
  std::vector<double> PlayTimes(std::string_view name) const;
  std::vector<double> StopTimes(std::string_view name) const;
  void Clear() { requests_.clear(); }

 private:
  void Record(AudioRequest::Kind kind, std::string_view name);
  std::vector<double> Times(AudioRequest::Kind kind, std::string_view name) const;

  std::function<double()> clock_;
  std::vector<AudioRequest> requests_;
};

}  // namespace platform
