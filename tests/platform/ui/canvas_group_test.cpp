/*
 * Checks how nested canvas groups combine their alpha, lock and touch settings. Each case builds a
 * chain of three objects with an image on the innermost, then compares three views of it: the
 * state worked out upwards from the widget, the colour in the draw list, and whether a touch hits
 * it. The cases share one engine, so each removes its objects before the next.
 */
#include <gtest/gtest.h>

#include "ui_test_support.h"

using namespace platform;
using namespace platform::ui;
using testing_support::UiTest;

namespace {

struct GroupSetup {
  float alpha = 1;
  bool interactable = true;
  bool blocks = true;
  bool ignore = false;
  // False means that no group is added at all, while enabled = false adds one and switches it off.
  // Both must have the same effect.
  bool present = true;
  bool enabled = true;
};

// Outer / Middle / Inner, each with the given group (or none); the effective state of Inner.
TEST_F(UiTest, CanvasGroupsCombineUpToTheFirstThatIgnoresItsParents) {
  struct Case {
    const char* what;
    GroupSetup outer, middle, inner;
    GroupState expected;
  };
  const GroupSetup none{.present = false};
  // Alphas multiply up to and including the first enabled group that ignores its parents: 0.5 *
  // 0.5 * 0.8 gives 0.2, while an ignoring middle group gives 0.5 * 0.5 = 0.25 and the outer 0.1
  // never counts.
  const Case cases[] = {
      {"no groups", none, none, none, {1, true, true}},
      {"alphas multiply", {.alpha = 0.5f}, {.alpha = 0.5f}, {.alpha = 0.8f}, {0.2f, true, true}},
      {"one locked ancestor locks", {.interactable = false}, none, {}, {1, false, true}},
      {"one pass-through ancestor passes", {}, {.blocks = false}, {}, {1, true, false}},
      {"ignoring parents stops at itself",
       {.alpha = 0.1f, .interactable = false, .blocks = false},
       {.alpha = 0.5f, .ignore = true},
       {.alpha = 0.5f},
       {0.25f, true, true}},
      {"ignoring on the widget itself",
       {.alpha = 0.1f, .interactable = false},
       {.alpha = 0.5f},
       {.alpha = 0.4f, .ignore = true},
       {0.4f, true, true}},
      {"a disabled group does not count",
       {.alpha = 0.1f, .interactable = false, .enabled = false},
       none,
       {.alpha = 0.5f},
       {0.5f, true, true}},
      {"a disabled ignoring group does not stop the walk",
       {.interactable = false},
       {.ignore = true, .enabled = false},
       {},
       {1, false, true}},
  };
  for (const Case& c : cases) {
    SceneObject& outer = engine.CreateObject("Outer", canvas_object);
    SceneObject& middle = engine.CreateObject("Middle", &outer);
    SceneObject& inner = engine.CreateObject("Inner", &middle);
    for (auto [object, setup] :
         {std::pair{&outer, c.outer}, {&middle, c.middle}, {&inner, c.inner}}) {
      if (!setup.present) continue;
      CanvasGroup& group = object->AddComponent<CanvasGroup>();
      group.alpha = setup.alpha;
      group.interactable = setup.interactable;
      group.blocks_touches = setup.blocks;
      group.ignore_parent_groups = setup.ignore;
      group.SetEnabled(setup.enabled);
    }
    inner.AddComponent<RectTransform>();
    // The image gives the draw list and the hit test something to find. It is the only one, hence
    // one item and at most one name.
    inner.AddComponent<Image>();

    const GroupState state = EffectiveGroupState(inner);
    EXPECT_NEAR(state.alpha, c.expected.alpha, 1e-6) << c.what;
    EXPECT_EQ(state.interactable, c.expected.interactable) << c.what;
    EXPECT_EQ(state.blocks_touches, c.expected.blocks_touches) << c.what;
    // The draw list walks from the canvas down and must agree with the walk upwards.
    const std::vector<UiDrawItem> items = DrawList(engine);
    ASSERT_EQ(items.size(), 1u) << c.what;
    EXPECT_NEAR(items[0].color.a, c.expected.alpha, 1e-6) << c.what;
    EXPECT_EQ(HitNames({540, 960}).size(), c.expected.blocks_touches ? 1u : 0u) << c.what;
    // The next case expects exactly one draw item, so this chain must be gone by then.
    engine.Destroy(outer);
    run.Frame();
  }
}

}  // namespace
