/*
 * Drives the interface by keyboard and checks which control has the focus and which buttons get
 * pressed. Keys are fed to the engine's input and take effect when a frame runs, and the buttons
 * report to a probe on the screen object that records each call. The tests ask for the focused
 * control by name after each step, so the order of the key presses matters within a test.
 */
#include <gtest/gtest.h>

#include "ui_test_support.h"

using namespace platform;
using namespace platform::ui;
using testing_support::UiProbe;
using testing_support::UiTest;
using Calls = std::vector<std::string>;

namespace {

// Two buttons in a column, a locked one, one under a group that takes no taps, and a pop-up
// covering the lowest button.
constexpr const char* kScreen = R"({"name": "Screen", "components": [{"type": "UiProbe"}],
  "children": [
    {"name": "Play", "components": [{"type": "RectTransform", "size": [200, 100]}, {"type": "Image"},
                                    {"type": "Button", "on_click": [{"component": "UiProbe", "method": "Named", "argument": "play"}]}]},
    {"name": "Other", "position": [0, 300, 0],
     "components": [{"type": "RectTransform", "size": [200, 100]}, {"type": "Image"},
                    {"type": "Button", "on_click": [{"component": "UiProbe", "method": "Named", "argument": "other"}]}]},
    {"name": "Right", "position": [300, 300, 0],
     "components": [{"type": "RectTransform", "size": [200, 100]}, {"type": "Image"},
                    {"type": "Button", "on_click": [{"component": "UiProbe", "method": "Named", "argument": "right"}]}]},
    {"name": "Locked", "position": [0, -300, 0],
     "components": [{"type": "RectTransform", "size": [200, 100]}, {"type": "Image"},
                    {"type": "Button", "interactable": false}]},
    {"name": "Panel", "position": [0, -600, 0],
     "components": [{"type": "RectTransform", "size": [400, 200]}, {"type": "CanvasGroup", "interactable": false}],
     "children": [{"name": "Inside", "components": [{"type": "RectTransform", "size": [200, 100]}, {"type": "Image"},
                    {"type": "Button"}]}]},
    {"name": "Covered", "position": [0, -800, 0],
     "components": [{"type": "RectTransform", "size": [200, 100]}, {"type": "Image"}, {"type": "Button"}]},
    {"name": "PopUp", "position": [0, -800, 0],
     "components": [{"type": "RectTransform", "size": [400, 200]}, {"type": "Image"}]}
  ]})";

class Focus : public UiTest {
 protected:
  // The base class is constructed first, so the engine is ready for Build. One frame runs before
  // the first key arrives.
  Focus() : screen(Build(kScreen)) { run.Frame(); }

  // Feeds the key down and up within a single frame, which must still count as one press.
  void Press(Key key) {
    engine.GetInput().FeedKey(key, true);
    engine.GetInput().FeedKey(key, false);
    run.Frame();
  }
  // Gives "" when no control has the focus.
  std::string FocusedName() {
    Selectable* control = FocusedControl(engine);
    return control ? control->Object().Name() : "";
  }

  SceneObject& screen;
};

TEST_F(Focus, TabWalksTheControlsThatATapCouldPressInReadingOrder) {
  // Reading order is top row first, then left to right: Other and Right at height 300, then Play
  // at 0. Locked, Inside and Covered cannot be tapped and are skipped, so the fourth press wraps
  // round to Other.
  const std::vector<std::string> expected = {"Other", "Right", "Play", "Other"};
  for (const std::string& name : expected) {
    Press(Key::kNext);
    EXPECT_EQ(FocusedName(), name);
  }
  // Going back from the first control wraps to the last one.
  Press(Key::kPrevious);
  EXPECT_EQ(FocusedName(), "Play");
}

TEST_F(Focus, ArrowsMoveToTheNearestControlThatWayAndConfirmPressesIt) {
  Press(Key::kDown);  // nothing chosen yet: the first control
  EXPECT_EQ(FocusedName(), "Other");
  Press(Key::kRight);
  EXPECT_EQ(FocusedName(), "Right");
  // Play is down and to the left of Right, not straight below, yet it is the only control further
  // down that can be pressed.
  Press(Key::kDown);
  EXPECT_EQ(FocusedName(), "Play");
  Press(Key::kDown);  // nothing below that a tap could press
  EXPECT_EQ(FocusedName(), "Play");
  Press(Key::kConfirm);
  // A single call in the record also shows that moving the focus presses nothing.
  EXPECT_EQ(screen.GetComponent<UiProbe>()->calls, Calls{"named:play"});
}

TEST_F(Focus, BackATapOrALockLetsTheControlGo) {
  Press(Key::kNext);
  ASSERT_EQ(FocusedName(), "Other");
  Press(Key::kBack);
  EXPECT_EQ(FocusedName(), "");

  Press(Key::kNext);
  // The touch going down is enough to drop the focus; the release comes later.
  engine.GetInput().FeedPress({100, 100});
  run.Frame();
  EXPECT_EQ(FocusedName(), "");
  engine.GetInput().FeedRelease({100, 100});
  run.Frame();

  Press(Key::kNext);
  // No frame runs between the lock and the check, so the focus has to be tested against the
  // control's present state when it is asked for.
  screen.Find("Other")->GetComponent<Button>()->interactable = false;
  EXPECT_EQ(FocusedName(), "");
  Press(Key::kConfirm);  // chooses again, presses nothing
  // Other is locked now, so the first control in reading order is Right.
  EXPECT_EQ(FocusedName(), "Right");
  EXPECT_TRUE(screen.GetComponent<UiProbe>()->calls.empty());
}

TEST_F(Focus, AKeyTheGameConsumedDoesNotReachTheControls) {
  engine.GetInput().FeedKey(Key::kNext, true);
  run.Frame();  // the press is consumed here, as the game does in its frame
  EXPECT_EQ(FocusedName(), "Other");
  engine.GetInput().FeedKey(Key::kNext, false);
  engine.GetInput().FeedKey(Key::kConfirm, true);
  // The frame is taken apart by hand so that the key can be consumed between its start and the
  // interface's turn at the end. Other has the focus, so a confirm that got through would record
  // "named:other".
  engine.GetInput().BeginFrame();
  engine.GetInput().ConsumeKey(Key::kConfirm);
  engine.System<UiSystem>().FrameEnd();
  EXPECT_TRUE(screen.GetComponent<UiProbe>()->calls.empty());
}

TEST_F(Focus, TheChosenControlIsRingedJustBehindItsImage) {
  Press(Key::kNext);
  const std::vector<UiDrawItem> items = DrawList(engine);
  std::size_t ring = items.size();
  // The ring and the button's image belong to the same object, so the first match is the ring,
  // drawn earlier and therefore behind.
  for (std::size_t i = 0; i < items.size() && ring == items.size(); ++i)
    if (items[i].object == screen.Find("Other")) ring = i;
  ASSERT_LT(ring + 1, items.size());
  const UiDrawItem& own = items[ring + 1];
  EXPECT_EQ(own.object, items[ring].object);
  EXPECT_NE(items[ring].image, own.image);
  EXPECT_FLOAT_EQ(items[ring].color.g, 0.86f);
  // The ring reaches beyond the image, or the image would hide it.
  EXPECT_LT(items[ring].bounds.min.x, own.bounds.min.x);
  EXPECT_GT(items[ring].bounds.max.y, own.bounds.max.y);
  Press(Key::kBack);
  // Letting the focus go removes exactly one item, the ring.
  EXPECT_EQ(DrawList(engine).size(), items.size() - 1);
}

// Escape presses the screen's cancel button, but not one a pop-up covers.
TEST_F(UiTest, BackPressesTheUncoveredCancelButton) {
  // Hidden is the first cancel button in the tree, so a search that ignored what covers it would
  // record "named:hidden". Cover comes after it and lies on top.
  SceneObject& screen = Build(R"({"name": "Screen", "components": [{"type": "UiProbe"}],
    "children": [
      {"name": "Hidden", "position": [0, -300, 0],
       "components": [{"type": "RectTransform", "size": [200, 100]}, {"type": "Image"},
                      {"type": "Button", "cancel": true, "on_click": [{"component": "UiProbe", "method": "Named", "argument": "hidden"}]}]},
      {"name": "Cover", "position": [0, -300, 0], "components": [{"type": "RectTransform", "size": [400, 200]}, {"type": "Image"}]},
      {"name": "Play", "components": [{"type": "RectTransform", "size": [200, 100]}, {"type": "Image"},
                                      {"type": "Button", "on_click": [{"component": "UiProbe", "method": "Named", "argument": "play"}]}]},
      {"name": "Close", "position": [0, 300, 0],
       "components": [{"type": "RectTransform", "size": [200, 100]}, {"type": "Image"},
                      {"type": "Button", "cancel": true, "on_click": [{"component": "UiProbe", "method": "Named", "argument": "close"}]}]}
    ]})");
  run.Frame();
  engine.GetInput().FeedKey(Key::kBack, true);
  engine.GetInput().FeedKey(Key::kBack, false);
  run.Frame();
  EXPECT_EQ(screen.GetComponent<UiProbe>()->calls, Calls{"named:close"});
  // The only cancel button left is the covered one, so this second press must add no call, neither
  // for it nor for Play, which is no cancel button.
  screen.Find("Close")->SetActive(false);
  engine.GetInput().FeedKey(Key::kBack, true);
  engine.GetInput().FeedKey(Key::kBack, false);
  run.Frame();
  EXPECT_EQ(screen.GetComponent<UiProbe>()->calls, Calls{"named:close"});
}

}  // namespace
