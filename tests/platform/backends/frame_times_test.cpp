#include "platform/backends/headless/frame_times.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backends/headless/headless.h"
#include "platform/core/engine.h"

namespace {

using platform::FrameTimes;

// Frame lengths of a run whose frames start at 0 and see a press in frame `press_at` and a
// release in frame `release_at`.
std::vector<float> Frames(FrameTimes times, int count, int press_at = -1, int release_at = -1) {
  std::vector<float> frames;
  double now = 0;
  for (int i = 0; i < count; ++i) {
    frames.push_back(times.Next(now, i == press_at, i == release_at));
    now += frames.back();
  }
  return frames;
}

TEST(FrameTimes, SteadyJitterAndHitches) {
  EXPECT_EQ(Frames(*FrameTimes::Parse("steady:0.09"), 3),
            (std::vector<float>{0.09f, 0.09f, 0.09f}));
  // Jitter stays in its range and repeats for the same seed; another seed draws others.
  const std::vector<float> a = Frames(*FrameTimes::Parse("jitter:0.01-0.12"), 200);
  EXPECT_EQ(a, Frames(*FrameTimes::Parse("jitter:0.01-0.12:1"), 200));
  EXPECT_NE(a, Frames(*FrameTimes::Parse("jitter:0.01-0.12:2"), 200));
  float low = 1, high = 0;
  for (float f : a) low = std::min(low, f), high = std::max(high, f);
  EXPECT_GE(low, 0.01f);
  EXPECT_LE(high, 0.12f);
  EXPECT_LT(low, 0.02f);  // it does spread over the range
  EXPECT_GT(high, 0.11f);
  // The frame that sees the event is the long one; with an offset, the frame holding the moment.
  EXPECT_EQ(Frames(*FrameTimes::Parse("steady:0.1,hitch:press:0.4"), 4, 1, 2),
            (std::vector<float>{0.1f, 0.4f, 0.1f, 0.1f}));
  EXPECT_EQ(Frames(*FrameTimes::Parse("hitch:release:0.4,steady:0.1"), 4, 0, 2),
            (std::vector<float>{0.1f, 0.1f, 0.4f, 0.1f}));
  // Release seen in frame 1 (starting at 0.1): 0.25 later is 0.35, inside frame 3 (0.3..0.4).
  EXPECT_EQ(Frames(*FrameTimes::Parse("steady:0.1,hitch:release+0.25:0.3"), 5, -1, 1),
            (std::vector<float>{0.1f, 0.1f, 0.1f, 0.3f, 0.1f}));
  EXPECT_EQ(Frames(FrameTimes(), 1), std::vector<float>{1.0f / 60});
}

TEST(FrameTimes, BadProfilesSayWhatIsWrong) {
  struct Case {
    const char* text;
    const char* says;
  };
  const Case cases[] = {
      {"", "an empty profile"},
      {"steady", "expected steady:SECONDS"},
      {"steady:fast", "'fast' in 'steady:fast' is not a number of seconds"},
      {"steady:0", "outside 0.001 to 1 s"},
      {"steady:2", "outside 0.001 to 1 s"},
      {"jitter:0.2-0.1", "MIN is above MAX"},
      {"jitter:0.1", "the jitter range is MIN-MAX"},
      {"jitter:0.01-0.1:x", "the seed 'x' is not a whole number"},
      {"steady:0.1,jitter:0.01-0.1", "only one steady or jitter part"},
      {"hitch:tap:0.4", "a hitch comes at press or release, not 'tap'"},
      {"hitch:release+x:0.4", "the offset after the release is 0 to 600 seconds"},
      {"wobble:0.1", "expected steady:SECONDS"},
  };
  for (const Case& c : cases) {
    platform::Result<FrameTimes> parsed = FrameTimes::Parse(c.text);
    ASSERT_FALSE(parsed) << c.text;
    EXPECT_NE(parsed.error().find(c.says), std::string::npos) << c.text << ": " << parsed.error();
  }
}

// The runner paces frames by the profile and feeds a touch script by the same clock.
TEST(FrameTimes, TheRunnerPacesFramesByTheProfile) {
  platform::Engine engine;
  platform::HeadlessRunner runner(engine);
  runner.SetFrameTimes(*FrameTimes::Parse("steady:0.05,hitch:press:0.2"));
  runner.PlayScript(*platform::TouchScript::Parse("0.1 press 0.5 0.5\n0.5 release\n", "t"));
  runner.Frames(2);  // 0 and 0.05
  EXPECT_NEAR(engine.GetTime().Realtime(), 0.1, 1e-6);
  runner.Frame();  // sees the press: the long one
  EXPECT_TRUE(engine.GetInput().Pointer().pressed_this_frame);
  EXPECT_NEAR(engine.GetTime().Realtime(), 0.3, 1e-6);
  runner.Seconds(0.2f);
  EXPECT_NEAR(runner.RunSeconds(), 0.5, 1e-6);
}

}  // namespace
