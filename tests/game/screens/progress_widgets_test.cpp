// The counting and filling widgets on their own: the coin counter, the progress bar and the
// general step strip.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/screens/coin_group.h"
#include "game/screens/level_progress_utils.h"
#include "game/screens/progress_bar_utils.h"
#include "game/services/event_manager.h"
#include "game/services/progress/application_model.h"
#include "platform/backends/headless/headless.h"
#include "platform/core/resources.h"
#include "platform/core/tween.h"
#include "platform/ui/ui.h"

using namespace platform;
using skidlane::ApplicationModel;
using skidlane::CoinGroup;
using skidlane::LevelProgressUtils;
using skidlane::ProgressBarUtils;

namespace {

class WidgetTest : public ::testing::Test {
 protected:
  WidgetTest() {
    engine.CreateObject("EventManager").AddComponent<skidlane::EventManager>();
    canvas = &engine.CreateObject("Canvas");
    canvas->AddComponent<ui::Canvas>();
    engine.GetResources().AddOverlay(std::filesystem::path(SKIDLANE_TESTS_DIR) / "fixtures");
  }
  SceneObject& Build(const std::string& json) {
    Result<TemplateNode> node = Resources::ParseTemplate(json, "ui/Test");
    EXPECT_TRUE(node) << node.error();
    Result<SceneObject*> made = engine.Instantiate(*node, canvas, "ui/Test");
    EXPECT_TRUE(made) << made.error();
    return **made;
  }
  // Runs `seconds` more, noting each new value of `text`.
  std::vector<std::string> Watch(const ui::Text& text, float seconds) {
    std::vector<std::string> seen;
    const double end = engine.GetTime().GameTime() + seconds;
    while (engine.GetTime().GameTime() + 1e-4 < end) {
      run.Frame();
      if (seen.empty() || seen.back() != text.text) seen.push_back(text.text);
    }
    return seen;
  }
  void For(float seconds) { Watch(dummy_, seconds); }

  Engine engine;
  HeadlessRunner run{engine, 0.01f};
  SceneObject* canvas = nullptr;
  ui::Text dummy_;
};

constexpr const char* kCounter = R"({"name": "Coins", "components": [
    {"type": "CoinGroup", "Icon": "Icon", "coinText": "Count"}],
    "children": [{"name": "Icon"}, {"name": "Count", "components": [{"type": "Text"}]}]})";

TEST_F(WidgetTest, CoinCounterCountsInTwentyStepsAndRestartsFromWhereItIs) {
  ApplicationModel::CurrentCoin().Set(100);
  SceneObject& counter = Build(kCounter);
  const ui::Text& shown = *counter.Find("Count")->GetComponent<ui::Text>();
  EXPECT_EQ(shown.text, "100");

  // 15 more: a step of 0, so nothing moves until the end, 1.3 s on.
  ApplicationModel::ObtainCoin(15);
  For(1.29f);
  EXPECT_EQ(shown.text, "100");
  For(0.02f);
  EXPECT_EQ(shown.text, "115");

  // 200 more, then 100 more half-way: the second count starts from the value reached.
  ApplicationModel::ObtainCoin(200);  // step 10
  For(0.3f + 0.05f * 4 + 0.02f);      // five steps in
  EXPECT_EQ(shown.text, "165");
  ApplicationModel::ObtainCoin(100);  // to 415 from 165: step 12
  std::vector<std::string> seen = Watch(shown, 1.31f);
  EXPECT_EQ(seen.front(), "165");
  EXPECT_EQ(seen[1], "177");
  EXPECT_EQ(seen.back(), "415");

  // Spending counts down the same way.
  ApplicationModel::ConsumeCoin(400);  // step -20
  seen = Watch(shown, 1.31f);
  EXPECT_EQ(seen[1], "395");
  EXPECT_EQ(seen.back(), "15");
  EXPECT_EQ(seen.size(), 21u);

  // Inactive, it hears nothing; active again, it starts from the total.
  counter.SetActive(false);
  ApplicationModel::ObtainCoin(5);
  counter.SetActive(true);
  EXPECT_EQ(shown.text, "20");
}

std::string Bar(bool percent, bool full_to_next) {
  return std::string(
             R"({"name": "Bar", "components": [{"type": "ProgressBarUtils", "percentOrShowMax": )") +
         (percent ? "true" : "false") + R"(, "fullToNext": )" + (full_to_next ? "true" : "false") +
         R"(, "fillImage": "Fill", "fillText": "Label"}],
    "children": [{"name": "Fill", "components": [{"type": "Image", "image_type": "Filled"}]},
                 {"name": "Label", "components": [{"type": "Text"}]}]})";
}

TEST_F(WidgetTest, ProgressBarTextsAndFills) {
  struct Case {
    bool percent, full_to_next;
    int from, max, to;
    std::vector<std::string> drawn;  // from Init to the end of the fill
    float fill_at_end;
  };
  const std::vector<Case> cases = {
      {false, false, 45, 100, 45, {"45/100"}, 0.45f},
      {true, false, 45, 100, 45, {"45%"}, 0.45f},
      // A plain fill stops at the maximum.
      {false,
       false,
       80,
       100,
       130,
       {"80/100", "82/100", "84/100", "86/100", "88/100", "90/100", "92/100", "94/100", "96/100",
        "98/100", "100/100"},
       1},
      // A refill shows the bar full once and ends at the remainder.
      {false,
       true,
       80,
       100,
       130,
       {"80/100", "85/100", "90/100", "95/100", "100/100", "5/100", "10/100", "15/100", "20/100",
        "25/100", "30/100"},
       0.3f},
      // Sixteenths: halves round to the even neighbour (12.5 shows 12, 37.5 shows 38).
      {true,
       false,
       0,
       16,
       10,
       {"0%", "6%", "12%", "19%", "25%", "31%", "38%", "44%", "50%", "56%", "62%"},
       0.625f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " to " << c.to << " of " << c.max
                                    << (c.full_to_next ? " refill" : ""));
    SceneObject& bar = Build(Bar(c.percent, c.full_to_next));
    auto& widget = *bar.GetComponent<ProgressBarUtils>();
    const ui::Text& label = *bar.Find("Label")->GetComponent<ui::Text>();
    widget.Init(c.from, c.max);
    std::vector<std::string> drawn{label.text};
    if (c.to != c.from) {
      widget.OnNumChange(c.to);
      for (const std::string& text : Watch(label, 0.6f))
        if (text != drawn.back()) drawn.push_back(text);
    }
    EXPECT_EQ(drawn, c.drawn);
    EXPECT_NEAR(bar.Find("Fill")->GetComponent<ui::Image>()->fill_amount, c.fill_at_end, 1e-5);
    engine.Destroy(bar);
  }
}

TEST_F(WidgetTest, ProgressBarJumpsToItsTargetWhenHidden) {
  SceneObject& bar = Build(Bar(false, false));
  auto& widget = *bar.GetComponent<ProgressBarUtils>();
  widget.Init(10, 50);
  widget.OnNumAdd(20);
  For(0.2f);
  EXPECT_LT(widget.currentNum, 30);
  bar.SetActive(false);
  EXPECT_EQ(bar.Find("Label")->GetComponent<ui::Text>()->text, "30/50");
}

TEST_F(WidgetTest, StepStripBuildsItsStepsAndSwellsAChange) {
  SceneObject& strip = Build(R"({"name": "Strip", "components": [{"type": "LevelProgressUtils",
      "levelStutas": ["sprites/step_ahead", "sprites/step_next", "sprites/step_done"],
      "customSingle": "ui/ProgressStep", "MaxStep": 6}]})");
  auto& widget = *strip.GetComponent<LevelProgressUtils>();
  ASSERT_EQ(widget.stepGroup.size(), 6u);
  EXPECT_FLOAT_EQ(widget.scaleTime, 0.2f);
  EXPECT_FLOAT_EQ(widget.scaleRatio, 1.2f);
  const auto looks = [&] {
    std::string out;
    for (SceneObject* step : widget.stepGroup) {
      if (!step->ActiveSelf()) {
        out += '-';
        continue;
      }
      const std::string& name = step->Child(0)->GetComponent<ui::Image>()->sprite.name;
      out += name.ends_with("done") ? 'D' : name.ends_with("next") ? 'N' : 'a';
    }
    return out;
  };
  EXPECT_EQ(looks(), "Naaaaa");
  widget.InitStep(2, 4);
  EXPECT_EQ(looks(), "DDNa--");

  // The finished step swells from 0.1 s and turns done; the new one from 0.5 s and turns next.
  widget.OnStepChange(3, 4);
  EXPECT_EQ(looks(), "DDNa--");
  For(0.11f);
  EXPECT_EQ(looks(), "DDDa--");
  For(0.4f);
  EXPECT_EQ(looks(), "DDDN--");
  For(0.5f);
  EXPECT_FLOAT_EQ(widget.stepGroup[3]->GetTransform().LocalScale().x, 1);

  // The current step again: nothing happens.
  widget.OnStepChange(3, 0);
  EXPECT_EQ(looks(), "DDDN--");
  // Back to step 0: the new current step swells after only 0.1 s.
  widget.OnStepChange(0, 0);
  EXPECT_EQ(looks(), "aaaaaa");
  For(0.11f);
  EXPECT_EQ(looks(), "Naaaaa");
}

}  // namespace
