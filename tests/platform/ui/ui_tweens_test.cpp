/*
 * Starts one tween for each animated widget property, steps the engine in fixed frames and
 * compares values halfway and at the end. It then checks ownership: a tween is tied to the
 * component or object it animates, so it can be completed, counted or dropped through that target.
 */
#include <gtest/gtest.h>

#include "ui_test_support.h"

using namespace platform;
using namespace platform::ui;
using testing_support::UiTest;

namespace {

TEST_F(UiTest, WidgetTweensReachTheirEndsAndBelongToTheirWidget) {
  SceneObject& panel = Build(R"({"name": "Panel", "position": [0, 0, 7], "components": [
      {"type": "RectTransform"}, {"type": "CanvasGroup"}, {"type": "Image", "color": [1, 1, 1, 0]}],
    "children": [{"name": "Label", "components": [{"type": "Text", "color": [0.2, 0.4, 0.6, 1]}]}]})");
  Image& image = *panel.GetComponent<Image>();
  Text& label = *panel.Find("Label")->GetComponent<Text>();
  CanvasGroup& group = *panel.GetComponent<CanvasGroup>();
  TweenEngine& tweens = engine.Tweens();

  TweenAlpha(tweens, image, 1, 0.5f).SetEase(Ease::kLinear);
  TweenAlpha(tweens, label, 0, 0.5f).SetEase(Ease::kLinear);
  TweenAlpha(tweens, group, 0.5f, 0.5f).SetEase(Ease::kLinear);
  // Alpha and colour both write image.color, so the delay holds this one back until the 0.5 s
  // alpha tween is over.
  TweenColor(tweens, image, {0, 1, 0, 1}, 0.5f).SetDelay(0.5f);
  TweenFillAmount(tweens, image, 0.25f, 0.5f).SetEase(Ease::kLinear);
  TweenAnchoredPosition(tweens, panel, {100, -50}, 0.5f).SetEase(Ease::kLinear);

  run.SetFrameSeconds(0.05f);
  // 5 frames of 0.05 s are 0.25 s, half of each 0.5 s tween: the fill goes from 1 towards 0.25 and
  // stands at 0.625.
  run.Frames(5);
  EXPECT_NEAR(image.color.a, 0.5f, 1e-4);
  EXPECT_NEAR(label.color.a, 0.5f, 1e-4);
  EXPECT_FLOAT_EQ(label.color.r, 0.2f);  // the alpha tween keeps the other channels
  EXPECT_NEAR(group.alpha, 0.75f, 1e-4);
  EXPECT_NEAR(image.fill_amount, 0.625f, 1e-4);
  EXPECT_NEAR(panel.GetComponent<RectTransform>()->AnchoredPosition().x, 50, 1e-3);
  EXPECT_FLOAT_EQ(panel.GetTransform().LocalPosition().z, 7);
  run.Frames(5);
  EXPECT_NEAR(image.fill_amount, 0.25f, 1e-5);
  EXPECT_EQ(panel.GetComponent<RectTransform>()->AnchoredPosition(), Vector2(100, -50));

  // The colour tween belongs to the image: completing the image ends it, the group's stay.
  TweenAlpha(tweens, group, 0, 1);
  EXPECT_EQ(tweens.Complete(&image), 1);
  EXPECT_EQ(image.color, Color(0, 1, 0, 1));
  EXPECT_EQ(tweens.CountActive(&group), 1);
  // The count is read one frame after Destroy, with the group's 1 s tween still unfinished when
  // its panel goes.
  engine.Destroy(panel);
  run.Frame();
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

}  // namespace
