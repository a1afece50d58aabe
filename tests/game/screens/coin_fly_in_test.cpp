/*
 * Builds a small screen from JSON text, runs it in a headless engine and reads back where the coin
 * burst is, whether it is active and when its sound played. Build makes the CoinFlyIn under test,
 * For moves the engine's clock on, and Ticks reads the recorded plays. The first test runs one
 * scenario over a table of layout settings; the other two cover the sound's timing and a reset in
 * mid-flight.
 */
#include "game/screens/coin_fly_in.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/services/audio_manager.h"
#include "platform/backends/headless/headless.h"
#include "platform/core/resources.h"
#include "platform/core/tween.h"
#include "platform/services/services.h"
#include "platform/ui/ui.h"

using namespace platform;
using skidlane::AudioManager;
using skidlane::CoinFlyIn;

namespace {

class CoinFlyInTest : public ::testing::Test {
 protected:
  CoinFlyInTest() {
    engine.CreateObject("AudioManager").AddComponent<AudioManager>();
    canvas = &engine.CreateObject("Canvas");
    canvas->AddComponent<ui::Canvas>();
  }
  // `fields` is spliced in straight after the target value, so it must be empty or start with a
  // comma. The burst starts inactive, and the returned reference lasts only as long as the Screen
  // object that holds it.
  CoinFlyIn& Build(const std::string& fields) {
    const std::string json = R"({"name": "Screen", "children": [
        {"name": "CoinGroup", "position": [300, 800, 0]},
        {"name": "Burst", "active": false, "components": [{"type": "CoinFlyIn", "target": "CoinGroup")" +
                             fields + R"(}]}]})";
    Result<TemplateNode> node = Resources::ParseTemplate(json, "ui/Test");
    EXPECT_TRUE(node) << node.error();
    Result<SceneObject*> made = engine.Instantiate(*node, canvas, "ui/Test");
    EXPECT_TRUE(made) << made.error();
    return *(*made)->Find("Burst")->GetComponent<CoinFlyIn>();
  }
  void For(float seconds) {
    // The slack of 1e-4 absorbs rounding in the summed frame times, which could otherwise cost an
    // extra frame: 0.19 s is 38 frames of 0.005 s.
    const double end = engine.GetTime().GameTime() + seconds;
    while (engine.GetTime().GameTime() + 1e-4 < end) run.Frame();
  }
  std::vector<double> Ticks() {
    return Services::Of(engine).AudioRecorder()->PlayTimes("coin_get");
  }

  Engine engine;
  // Frames of 5 ms keep the timing error below the 0.006 s tolerance of the sound test.
  HeadlessRunner run{engine, 0.005f};
  SceneObject* canvas = nullptr;
};

struct Variant {
  const char* name;
  const char* fields;
  float delay;
  // In the Screen's own coordinates. CoinGroup stands at x 300, so the default landing point is 80
  // to its right, and an offsetX of 60 gives 360.
  Vector3 destination;
  bool restarts_from_origin;  // a second fly-in starts again from (0, 0, 0)
  bool completes_first;       // ... after jumping the first flight to its end
};

// The four screens' variants: where the burst lands, when it leaves, and how a second fly-in
// treats a flight still under way.
TEST_F(CoinFlyInTest, EachVariantFliesToItsTargetAndTreatsARunningFlightItsWay) {
  const std::vector<Variant> variants = {
      {"level complete", "", 0.2f, {380, 800, 0}, false, false},
      {"garage", R"(, "resetAtFly": "_HideCompleteReset")", 0.2f, {380, 800, 0}, true, true},
      {"chest room",
       R"(, "offsetX": 60, "delay": 0.1, "resetAtFly": "_HideCompleteReset")",
       0.1f,
       {360, 800, 0},
       true,
       true},
      {"surprise gift",
       R"(, "delay": 0.1, "resetAtFly": "_HideReset")",
       0.1f,
       {380, 800, 0},
       true,
       false},
  };
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.name);
    CoinFlyIn& fly = Build(v.fields);
    SceneObject& burst = fly.Object();
    fly.Reset();
    fly.Fly(150);
    EXPECT_TRUE(burst.ActiveSelf());
    For(v.delay - 0.01f);
    EXPECT_EQ(burst.GetTransform().LocalPosition(), Vector3(0));  // it waits for its delay
    // From 0.01 s before the delay ends to 1.01 s after it, by when the burst must have landed.
    For(1.02f);
    EXPECT_LT(glm::distance(burst.GetTransform().LocalPosition(), v.destination), 0.01f);

    // A second fly-in halfway through a third flight.
    fly.Reset();
    fly.Fly(0);
    For(v.delay + 0.5f);
    const Vector3 halfway = burst.GetTransform().LocalPosition();
    // An idle five-second tween on the burst serves as a probe. No frame runs before the check, so
    // it can complete only if Fly completes the burst's tweens; dropping them leaves the count at
    // 0.
    int completions = 0;
    engine.Tweens()
        .To(
            &burst, [] { return 0.0f; }, [](float) {}, 1, 5)
        .OnComplete([&] { ++completions; });
    fly.Fly(0);
    const Vector3 start = burst.GetTransform().LocalPosition();
    if (v.restarts_from_origin)
      EXPECT_EQ(start, Vector3(0));
    else
      EXPECT_EQ(start, halfway);
    EXPECT_EQ(completions, v.completes_first ? 1 : 0);
    // The parent is the whole Screen, so CoinGroup goes too and the next variant starts with its
    // own.
    engine.Destroy(*burst.Parent());
    run.Frame();
  }
}

TEST_F(CoinFlyInTest, TheSoundTicksOncePerTenCoinsAfterItsDelay) {
  CoinFlyIn& fly = Build("");
  const double start = engine.GetTime().Realtime();
  fly.Fly(25);
  For(1);
  const std::vector<double> ticks = Ticks();
  // 25 coins make two full tens. A third tick would fall at about 0.9 s, still inside the second
  // that was run, so the count also shows there is none.
  ASSERT_EQ(ticks.size(), 2u);
  EXPECT_NEAR(ticks[0] - start, 0.6, 0.006);
  EXPECT_NEAR(ticks[1] - ticks[0], 0.15, 0.006);
}

TEST_F(CoinFlyInTest, ResetPutsTheBurstBackHidden) {
  CoinFlyIn& fly = Build("");
  fly.Fly(0);
  For(0.6f);
  fly.Reset();
  // Long enough for a flight or delay that survived the reset to move the burst again.
  For(1);
  EXPECT_FALSE(fly.Object().ActiveSelf());
  EXPECT_EQ(fly.Object().GetTransform().LocalPosition(), Vector3(0));
}

}  // namespace
