#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "game/screens/breath_video_button_utils.h"
#include "game/screens/fades_color.h"
#include "game/screens/sun_rotate_utils.h"
#include "platform/backends/headless/headless.h"
#include "platform/core/resources.h"
#include "platform/ui/ui.h"

using namespace platform;
using namespace platform::ui;
using skidlane::BreathVideoButtonUtils;
using skidlane::FadesColor;
using skidlane::SunRotateUtils;

namespace {

class EffectsTest : public ::testing::Test {
 protected:
  EffectsTest() {
    canvas = &engine.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
  }
  SceneObject& Build(const std::string& json) {
    Result<TemplateNode> node = Resources::ParseTemplate(json, "ui/Test");
    EXPECT_TRUE(node) << node.error();
    Result<SceneObject*> made = engine.Instantiate(*node, canvas, "ui/Test");
    EXPECT_TRUE(made) << made.error();
    return **made;
  }
  // Runs until `seconds` of game time have passed since the start.
  void At(float seconds) {
    while (engine.GetTime().GameTime() + 1e-4 < seconds) run.Frame();
  }
  // The angle about the screen axis in (-180, 180].
  static float Roll(const SceneObject& object) {
    return DeltaAngle(0, object.GetTransform().LocalEuler().z);
  }

  Engine engine;
  HeadlessRunner run{engine};
  SceneObject* canvas = nullptr;
};

std::string Offer(const char* show_type, float awake_delay, float no_thanks_delay) {
  return std::string(R"({"name": "Offer", "components": [{"type": "CanvasGroup"},
      {"type": "BreathVideoButtonUtils", "playOnAwake": true, "awakePlayDelayTime": )") +
         std::to_string(awake_delay) + R"(, "noThanksDelayTime": )" +
         std::to_string(no_thanks_delay) + R"(, "fadeTime": 0, "showType": ")" + show_type + R"("}],
    "children": [{"name": "Main", "components": [{"type": "Image"}, {"type": "Button"}]},
                 {"name": "NoThanks", "components": [{"type": "Text", "text": "No, thanks"}, {"type": "Button"}]}]})";
}

TEST_F(EffectsTest, TheNoThanksButtonFollowsTheMainButtonAfterThreeSecondsByDefault) {
  SceneObject& offer = Build(Offer("_Breathe", 0.5f, 0));
  SceneObject& main = *offer.Find("Main");
  SceneObject& noThanks = *offer.Find("NoThanks");
  EXPECT_FALSE(main.ActiveSelf());
  EXPECT_EQ(main.GetTransform().LocalScale(), Vector3(0));
  At(0.5f - 1.0f / 60);
  EXPECT_FALSE(main.ActiveSelf());
  At(0.5f);
  EXPECT_TRUE(main.ActiveSelf());
  At(3.5f - 1.0f / 60);
  EXPECT_FALSE(noThanks.ActiveSelf());
  At(3.5f);
  EXPECT_TRUE(noThanks.ActiveSelf());
  At(4.0f);  // it pops in over 0.5 s
  EXPECT_NEAR(noThanks.GetTransform().LocalScale().x, 1, 1e-4);
}

// A value sampled every frame until a time, with where it peaked.
struct Trace {
  std::vector<std::pair<double, float>> samples;
  float Min() const {
    float m = samples.front().second;
    for (const auto& s : samples) m = std::min(m, s.second);
    return m;
  }
  float Max() const {
    float m = samples.front().second;
    for (const auto& s : samples) m = std::max(m, s.second);
    return m;
  }
  // The first time the value comes within `tolerance` of `value` after `from`.
  double FirstNear(float value, float tolerance, double from = 0) const {
    for (const auto& s : samples)
      if (s.first >= from && std::abs(s.second - value) <= tolerance) return s.first;
    return -1;
  }
};

constexpr double kFrame = 1.0 / 60;

TEST_F(EffectsTest, BreathingPulsesTheMainButtonBetweenNineAndElevenTenths) {
  SceneObject& offer = Build(Offer("_Breathe", 0.5f, 3));
  const Transform& main = offer.Find("Main")->GetTransform();
  Trace scale;
  while (engine.GetTime().GameTime() < 2.5) {
    run.Frame();
    scale.samples.push_back({engine.GetTime().GameTime(), main.LocalScale().x});
  }
  // 0.15 s down to 0.9 from its appearance at 0.5 s, then 0.4 s each way; the tweens run on
  // whole frames, so each turn may come a frame early.
  EXPECT_NEAR(scale.Min(), 0, 1e-6);
  EXPECT_NEAR(scale.FirstNear(0.9f, 1e-4f), 0.65, 1.5 * kFrame);
  EXPECT_NEAR(scale.FirstNear(1.1f, 1e-4f), 1.05, 1.5 * kFrame);
  EXPECT_NEAR(scale.FirstNear(0.9f, 1e-4f, 1.1), 1.45, 1.5 * kFrame);
  EXPECT_NEAR(scale.FirstNear(1.1f, 1e-4f, 1.5), 1.85, 1.5 * kFrame);
  EXPECT_NEAR(scale.Max(), 1.1f, 1e-4);
  // Pausing settles it at full size.
  offer.GetComponent<BreathVideoButtonUtils>()->Pause();
  At(2.8f);
  EXPECT_NEAR(main.LocalScale().x, 1, 1e-4);
}

TEST_F(EffectsTest, SwingingRocksTheMainButtonBetweenFifteenDegreesEachWay) {
  SceneObject& offer = Build(Offer("_Swing", 0.5f, 3));
  const SceneObject& main = *offer.Find("Main");
  Trace roll;
  while (engine.GetTime().GameTime() < 3.3) {
    run.Frame();
    roll.samples.push_back({engine.GetTime().GameTime(), Roll(main)});
  }
  EXPECT_NEAR(main.GetTransform().LocalScale().x, 1, 1e-4);
  // Scale 1 by 0.65 s, over to 15 degrees by 1.15 s, then 1 s each way, in-out-quad.
  EXPECT_NEAR(roll.FirstNear(15, 0.01f), 1.15, 1.5 * kFrame);
  EXPECT_NEAR(roll.FirstNear(0, 0.5f, 1.2), 1.65, 1.5 * kFrame);
  EXPECT_NEAR(roll.FirstNear(-15, 0.01f), 2.15, 1.5 * kFrame);
  EXPECT_NEAR(roll.FirstNear(15, 0.01f, 2.2), 3.15, 1.5 * kFrame);
  EXPECT_NEAR(roll.Max(), 15, 1e-3);
  EXPECT_NEAR(roll.Min(), -15, 1e-3);
  offer.GetComponent<BreathVideoButtonUtils>()->Pause();
  At(3.6f);
  EXPECT_NEAR(Roll(main), 0, 1e-3);
}

TEST_F(EffectsTest, ReactivatingTheOfferRestartsItFromTheBeginning) {
  SceneObject& offer = Build(Offer("_Breathe", 0.5f, 0));
  SceneObject& main = *offer.Find("Main");
  SceneObject& noThanks = *offer.Find("NoThanks");
  CanvasGroup& group = *offer.GetComponent<CanvasGroup>();
  At(2.0f);
  offer.GetComponent<BreathVideoButtonUtils>()->Stop();  // fading out when switched off
  At(2.2f);
  offer.SetActive(false);
  At(2.5f);
  offer.SetActive(true);
  EXPECT_FALSE(main.ActiveSelf());
  EXPECT_EQ(main.GetTransform().LocalScale(), Vector3(0));
  EXPECT_FALSE(noThanks.ActiveSelf());
  EXPECT_EQ(noThanks.GetTransform().LocalScale(), Vector3(0));
  EXPECT_FLOAT_EQ(group.alpha, 1);
  At(3.6f);  // the first run's no-thanks time has gone by
  EXPECT_TRUE(main.ActiveSelf());
  EXPECT_FALSE(noThanks.ActiveSelf());
  At(6.0f);
  EXPECT_TRUE(noThanks.ActiveSelf());
}

TEST_F(EffectsTest, StopFadesTheOfferOutAndKeepsItsButtons) {
  SceneObject& offer = Build(Offer("_Breathe", 0, 0));
  BreathVideoButtonUtils& utils = *offer.GetComponent<BreathVideoButtonUtils>();
  CanvasGroup& group = *offer.GetComponent<CanvasGroup>();
  At(3.2f);
  ASSERT_TRUE(offer.Find("NoThanks")->ActiveSelf());
  utils.Stop();
  At(3.45f);
  EXPECT_GT(group.alpha, 0);
  At(3.7f);  // fadeTime 0 in the layout: half a second
  EXPECT_FLOAT_EQ(group.alpha, 0);
  EXPECT_TRUE(offer.Find("Main")->ActiveSelf());
  EXPECT_TRUE(offer.Find("NoThanks")->ActiveSelf());

  // Stopped before the no-thanks button is due, the sequence never shows it; Play resets.
  utils.Play(0);
  EXPECT_FLOAT_EQ(group.alpha, 1);
  At(4.0f);
  utils.Stop();
  At(8.0f);
  EXPECT_FALSE(offer.Find("NoThanks")->ActiveSelf());
}

TEST_F(EffectsTest, AFlashPeaksAtAFifthWithItsCallbackAndEndsSwitchedOff) {
  SceneObject& flash = Build(R"({"name": "Flash", "active": false, "components": [
      {"type": "Image", "color": [1, 0.9, 0.5, 1]},
      {"type": "FadesColor", "playOnAwake": false, "delayTime": 0, "duration": 0}]})");
  FadesColor& fades = *flash.GetComponent<FadesColor>();  // not created yet: its object is off
  Image& image = *flash.GetComponent<Image>();
  double peak_time = -1;
  fades.Play([&] { peak_time = engine.GetTime().GameTime(); });
  EXPECT_TRUE(flash.ActiveSelf());
  EXPECT_EQ(image.color, Color(1, 0.9f, 0.5f, 0));  // the layout's colour, transparent
  At(0.2f - 1.0f / 60);
  EXPECT_LT(peak_time, 0);
  At(0.2f);
  EXPECT_NEAR(peak_time, 0.2, 1e-3);
  EXPECT_FLOAT_EQ(image.color.a, 1);
  At(1.0f - 1.0f / 60);
  EXPECT_TRUE(flash.ActiveSelf());
  EXPECT_GT(image.color.a, 0);
  At(1.0f);
  EXPECT_FALSE(flash.ActiveSelf());
  EXPECT_FLOAT_EQ(image.color.a, 0);

  // Switched off mid-flash, it jumps to its end: the callback runs and the image is clear.
  int calls = 0;
  fades.Play([&] { ++calls; });
  At(1.1f);
  flash.SetActive(false);
  EXPECT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(image.color.a, 0);
}

TEST_F(EffectsTest, SunRaysTurnAFullClockwiseTurnPerPeriodAndRestart) {
  SceneObject& rays = Build(R"({"name": "Rays", "rotation": [0, 0, 30], "components": [
      {"type": "Image"}, {"type": "SunRotateUtils", "playOnAwake": true, "oneRevolutionSpend": 0}]})");
  EXPECT_FLOAT_EQ(rays.GetComponent<SunRotateUtils>()->oneRevolutionSpend, 5);
  struct Sample {
    float time, roll;
  };
  // From 30 down to -330 every five seconds, linearly, starting again at 30.
  const Sample samples[] = {{1.25f, -60}, {2.5f, -150}, {3.75f, 120},
                            {5.0f, 30},   {6.25f, -60}, {10.0f, 30}};
  for (const Sample& s : samples) {
    At(s.time);
    EXPECT_NEAR(DeltaAngle(s.roll, Roll(rays)), 0, 0.05) << s.time;
  }
  rays.GetComponent<SunRotateUtils>()->Stop();
  const float stopped = Roll(rays);
  At(11);
  EXPECT_FLOAT_EQ(Roll(rays), stopped);

  // Off and on again: it starts from where it stands.
  rays.GetTransform().SetLocalEuler({0, 0, 90});
  rays.SetActive(false);
  rays.SetActive(true);
  At(12.25f);
  EXPECT_NEAR(DeltaAngle(0, Roll(rays)), 0, 0.05);
}

}  // namespace
