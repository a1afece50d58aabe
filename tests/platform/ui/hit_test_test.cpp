#include <gtest/gtest.h>

#include "ui_test_support.h"

using namespace platform;
using namespace platform::ui;
using testing_support::UiTest;
using Names = std::vector<std::string>;

namespace {

// Three overlapping squares at the centre and a child on the middle one.
constexpr const char* kStack =
    R"({"name": "Stack", "components": [{"type": "RectTransform", "anchor": "stretch", "size": [0, 0]}],
  "children": [
    {"name": "Back", "components": [{"type": "RectTransform", "size": [600, 600]}, {"type": "Image"}]},
    {"name": "Middle", "components": [{"type": "RectTransform", "size": [400, 400]}, {"type": "Image"}],
     "children": [{"name": "Label", "components": [{"type": "RectTransform", "size": [200, 100]}, {"type": "Text", "text": "x"}]}]},
    {"name": "Front", "position": [150, 0, 0], "components": [{"type": "RectTransform", "size": [100, 100]}, {"type": "Image"}]}
  ]})";

TEST_F(UiTest, HitTestListsEverythingUnderThePointTopmostFirst) {
  SceneObject& stack = Build(kStack);
  EXPECT_EQ(HitNames({540, 960}),
            (Names{"Label", "Middle", "Back"}));  // children above their parent
  EXPECT_EQ(HitNames({690, 960}), (Names{"Front", "Middle", "Back"}));  // later siblings on top
  EXPECT_EQ(HitNames({540 + 250, 960}), (Names{"Back"}));
  EXPECT_EQ(HitNames({540 + 300, 960}), (Names{"Back"}));  // edges count
  EXPECT_EQ(HitNames({10, 10}), (Names{}));

  // Taps skip inactive objects, disabled graphics, non-targets and groups that let touches through.
  At(stack, "Front").SetActive(false);
  At(stack, "Middle/Label").GetComponent<Text>()->raycast_target = false;
  At(stack, "Back").GetComponent<Image>()->SetEnabled(false);
  EXPECT_EQ(HitNames({540, 960}), (Names{"Middle"}));
  CanvasGroup& pass = At(stack, "Middle").AddComponent<CanvasGroup>();
  pass.blocks_touches = false;
  EXPECT_EQ(HitNames({540, 960}), (Names{}));
  // Alpha does not matter: a transparent group still catches taps.
  pass.blocks_touches = true;
  pass.alpha = 0;
  EXPECT_EQ(HitNames({540, 960}), (Names{"Middle"}));
}

TEST_F(UiTest, HitTestFollowsScaleRotationAndCanvasOrder) {
  SceneObject& stack = Build(kStack);
  // A widget scaled to nothing has no area (a button popping in from scale 0).
  At(stack, "Middle").GetTransform().SetLocalScale(Vector3(0));
  EXPECT_EQ(HitNames({540, 960}), (Names{"Back"}));
  // A long bar turned a quarter covers what lies above the centre, not beside it.
  Build(R"({"name": "Bar", "rotation": [0, 0, 90],
    "components": [{"type": "RectTransform", "size": [500, 20]}, {"type": "Image"}]})");
  EXPECT_EQ(HitNames({540, 960 + 200}), (Names{"Bar", "Back"}));
  EXPECT_EQ(HitNames({540 + 220, 960}), (Names{"Back"}));

  // A second canvas with a higher sort order is on top, even when created first in the list.
  SceneObject& overlay = engine.CreateObject("Overlay");
  overlay.AddComponent<Canvas>().sort_order = 5;
  Build(
      R"({"name": "Popup", "components": [{"type": "RectTransform", "size": [50, 50]}, {"type": "Image"}]})",
      &overlay);
  EXPECT_EQ(HitNames({540, 960}), (Names{"Popup", "Bar", "Back"}));
  overlay.GetComponent<Canvas>()->sort_order = -1;
  EXPECT_EQ(HitNames({540, 960}), (Names{"Bar", "Back", "Popup"}));
}

}  // namespace
