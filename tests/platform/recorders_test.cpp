/*
 * Checks that the audio and haptics recorders stamp requests with the time read from a clock
 * function supplied by the caller. Each test moves a local variable by hand between calls and
 * compares the recorded times.
 */
#include <gtest/gtest.h>

#include "platform/audio/recording_audio.h"
#include "platform/haptics/recording_haptics.h"

namespace platform {
namespace {

TEST(RecordingAudio, StampsRequestsWithTheCallersClock) {
  double now = 0.6;
  // Captured by reference, so later changes to the variable reach the recorder.
  RecordingAudio audio([&now] { return now; });
  AudioDevice& device = audio;
  device.Play("coin_get");
  device.Play("Drift");
  now = 0.75;
  device.Play("coin_get");
  device.StopAll("Drift");
  EXPECT_EQ(audio.PlayTimes("coin_get"), (std::vector<double>{0.6, 0.75}));
  EXPECT_EQ(audio.PlayTimes("Drift"), (std::vector<double>{0.6}));
  EXPECT_EQ(audio.StopTimes("Drift"), (std::vector<double>{0.75}));
  EXPECT_TRUE(audio.StopTimes("coin_get").empty());
  ASSERT_EQ(audio.requests().size(), 4u);
  // Plays and stops share one list in call order: three plays, then this stop.
  EXPECT_EQ(audio.requests()[3].kind, AudioRequest::Kind::kStopAll);
}

TEST(RecordingHaptics, StampsPulsesWithTheCallersClock) {
  double now = 1.5;
  RecordingHaptics haptics([&now] { return now; });
  static_cast<Haptics&>(haptics).MediumImpact();
  now = 2.0;
  haptics.MediumImpact();
  EXPECT_EQ(haptics.pulse_times(), (std::vector<double>{1.5, 2.0}));
  // Without a clock, pulses are stamped 0.
  RecordingHaptics unclocked;
  unclocked.MediumImpact();
  EXPECT_EQ(unclocked.pulse_times(), (std::vector<double>{0.0}));
}

}  // namespace
}  // namespace platform
