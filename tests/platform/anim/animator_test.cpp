/*
 * Runs an Animator inside a real engine on small JSON templates and checks the poses, events and
 * state names that result. The shared fixture parses a template, instantiates it, then adds a
 * listener component to the animator's own object; its tests move time forward in 0.01 s frames.
 * Play and SetBool apply the start of the new state at once, so some checks follow them with no
 * frame between. Separate tests build their own templates for replay on activation and for load
 * errors.
 */
#include "platform/anim/animator.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/core/resources.h"

using namespace platform;

namespace {

class EventProbe : public Component, public AnimationEventListener {
 public:
  std::vector<std::pair<std::string, double>> heard;
  void OnAnimationEvent(std::string_view name) override {
    heard.emplace_back(std::string(name), GetEngine().GetTime().GameTime());
  }
};

// Each key is a time and a value, and targets are paths below the animator's object. Position is
// interpolated: WinMove at 1.5 s lies halfway between z 10 and z 30, which gives 20. The active
// track steps instead, turning true at its 1.5 s key.
constexpr const char* kTruck = R"({
  "name": "Boss",
  "components": [{"type": "Animator", "default_state": "Idle",
    "states": [
      {"name": "Idle", "tracks": [{"target": "Truck", "property": "position", "keys": [[0, [0, 0, 0]]]}]},
      {"name": "WinMove", "tracks": [
          {"target": "Truck", "property": "position", "keys": [[0, [0, 0, 0]], [1, [0, 0, 10]], [2, [0, 0, 30]]]},
          {"target": "Truck/Flag", "property": "active", "keys": [[0, false], [1.5, true]]}],
       "events": [{"time": 2, "name": "Done"}]},
      {"name": "Spin", "loop": true, "length": 0.5,
       "tracks": [{"target": "Truck", "property": "euler", "keys": [[0, [0, 0, 0]], [0.5, [0, 180, 0]]]}],
       "events": [{"time": 0.5, "name": "Lap"}]},
      {"name": "Open", "tracks": [{"target": "Truck", "property": "scale", "keys": [[0, [2, 2, 2]]]}]},
      {"name": "Closed", "tracks": [{"target": "Truck", "property": "scale", "keys": [[0, [1, 1, 1]]]}]}],
    "bool_states": [{"parameter": "isOpened", "true": "Open", "false": "Closed"}]}],
  "children": [{"name": "Truck", "children": [{"name": "Flag"}]}]
})";

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Result<TemplateNode> node = Resources::ParseTemplate(kTruck, "Test/Boss");
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with the null
    // pointers below.
    ASSERT_TRUE(node) << node.error();
    Result<SceneObject*> made = engine.Instantiate(*node, nullptr, "Test/Boss");
    ASSERT_TRUE(made) << made.error();
    root = *made;
    animator = root->GetComponent<Animator>();
    probe = &root->AddComponent<EventProbe>();
    truck = root->Find("Truck");
  }
  void Run(float seconds) {
    // Adding 0.5 before the cast rounds to the nearest frame count, so a product just under a
    // whole number loses none: 1.5 s gives 150 frames.
    for (int i = 0; i < static_cast<int>(seconds * 100 + 0.5f); ++i) engine.Frame(0.01f);
  }
  Engine engine;
  SceneObject* root = nullptr;
  SceneObject* truck = nullptr;
  Animator* animator = nullptr;
  EventProbe* probe = nullptr;
};

TEST_F(AnimatorTest, PlaysKeyframesStepsActiveAndFiresEventsOnce) {
  EXPECT_EQ(animator->CurrentState(), "Idle");
  ASSERT_TRUE(animator->Play("WinMove"));
  EXPECT_FALSE(root->Find("Truck/Flag")->ActiveSelf());
  Run(1.5f);
  EXPECT_NEAR(truck->GetTransform().LocalPosition().z, 20, 1e-3);
  EXPECT_TRUE(root->Find("Truck/Flag")->ActiveSelf());
  // Playback reaches 2.5 s, past the last key at 2 s: the pose holds there and the event does not
  // repeat.
  Run(1.0f);
  EXPECT_NEAR(truck->GetTransform().LocalPosition().z, 30, 1e-4);
  ASSERT_EQ(probe->heard.size(), 1u);
  EXPECT_EQ(probe->heard[0].first, "Done");
  EXPECT_FALSE(animator->Playing());
}

TEST_F(AnimatorTest, DisabledAnimatorFreezesAndLoopsFireEachLap) {
  animator->Play("Spin");
  Run(0.25f);
  animator->SetEnabled(false);
  const Vector3 frozen = truck->GetTransform().LocalEuler();
  Run(1.0f);
  EXPECT_EQ(truck->GetTransform().LocalEuler(), frozen);
  animator->SetEnabled(true);
  Run(1.0f);
  // Enabled time is 0.25 s plus 1 s, so the 0.5 s loop has ended twice; counting the disabled
  // second would give four laps.
  EXPECT_EQ(probe->heard.size(), 2u);
}

TEST_F(AnimatorTest, BoolParametersSelectStatesAndUnknownStatesAreRefused) {
  animator->SetBool("isOpened", true);
  EXPECT_EQ(animator->CurrentState(), "Open");
  EXPECT_EQ(truck->GetTransform().LocalScale(), Vector3(2));
  animator->SetBool("isOpened", false);
  EXPECT_EQ(truck->GetTransform().LocalScale(), Vector3(1));
  EXPECT_FALSE(animator->Play("Missing"));
  EXPECT_EQ(animator->CurrentState(), "Closed");
}

TEST(AnimatorReplay, TheDefaultStateRestartsOnEveryShowingOnlyWhenAskedTo) {
  for (const bool replay : {false, true}) {
    Engine engine;
    const std::string json = std::string(R"({"name": "Prize", "components": [{"type": "Animator",
      "default_state": "Reveal", "replay_on_activate": )") +
                             (replay ? "true" : "false") + R"(, "states": [{"name": "Reveal",
      "tracks": [{"target": "", "property": "scale", "keys": [[0, [0, 0, 0]], [1, [1, 1, 1]]]}]}]}]})";
    Result<TemplateNode> node = Resources::ParseTemplate(json, "Test/Prize");
    ASSERT_TRUE(node) << node.error();
    Result<SceneObject*> made = engine.Instantiate(*node, nullptr, "Test/Prize");
    ASSERT_TRUE(made) << made.error();
    SceneObject& prize = **made;
    for (int i = 0; i < 150; ++i) engine.Frame(0.01f);
    EXPECT_EQ(prize.GetTransform().LocalScale(), Vector3(1));
    prize.SetActive(false);
    prize.SetActive(true);
    engine.Frame(0.01f);
    // One frame after reactivation a restarted reveal is still close to scale 0, while one left
    // alone stays at 1; 0.5 separates them.
    EXPECT_EQ(prize.GetTransform().LocalScale().x < 0.5f, replay) << "replay " << replay;
  }
}

TEST(AnimatorContent, BadStatesAreLoadErrors) {
  Engine engine;
  for (
      const char* json : {
          R"({"name": "A", "components": [{"type": "Animator", "default_state": "Nope"}]})",
          R"({"name": "A", "components": [{"type": "Animator", "states": [{"name": "S", "tracks": [{"target": "X", "property": "position", "keys": [[0, [0,0,0]]]}]}]}]})",
          R"({"name": "A", "components": [{"type": "Animator", "states": [{"name": "S", "tracks": [{"property": "colour", "keys": [[0, 1]]}]}]}]})",
      }) {
    Result<TemplateNode> node = Resources::ParseTemplate(json, "Test/A");
    // Parsing must succeed, so that the refusal comes from Instantiate: an unknown default state,
    // a target with no such child, an unknown property.
    ASSERT_TRUE(node);
    EXPECT_FALSE(engine.Instantiate(*node, nullptr, "Test/A")) << json;
  }
}

}  // namespace
