/*
 * Drives buttons and toggles through the headless runner's pointer and checks which bound
 * operations fire, and in what order. Each test builds a layout whose root carries a UiProbe; taps
 * land at fixed pixels, the widgets call the probe, and its list of calls is compared as a whole.
 * An extra, missing or reordered call therefore fails a test. Target, graphic and group paths in
 * the JSON start at the layout's root, and a binding without a target goes to the root itself.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ui_test_support.h"

using namespace platform;
using namespace platform::ui;
using testing_support::UiProbe;
using testing_support::UiTest;
using Calls = std::vector<std::string>;

namespace {

// Locked is switched off on the button itself, Inside by the CanvasGroup on its parent, so both
// ways of blocking a click are covered.
constexpr const char* kButtons = R"({"name": "Screen", "components": [{"type": "UiProbe"}],
  "children": [
    {"name": "Play", "components": [{"type": "RectTransform", "size": [200, 100]}, {"type": "Image"},
                                    {"type": "Button", "on_click": [{"component": "UiProbe", "method": "Hit"}]}],
     "children": [{"name": "Label", "components": [{"type": "RectTransform", "size": [120, 60]}, {"type": "Text", "text": "PLAY"}]}]},
    {"name": "Other", "position": [0, 300, 0],
     "components": [{"type": "RectTransform", "size": [200, 100]}, {"type": "Image"},
                    {"type": "Button", "on_click": [{"component": "UiProbe", "method": "Named", "argument": "other"}]}]},
    {"name": "Locked", "position": [0, -300, 0],
     "components": [{"type": "RectTransform", "size": [200, 100]}, {"type": "Image"},
                    {"type": "Button", "interactable": false, "on_click": [{"component": "UiProbe", "method": "Hit"}]}]},
    {"name": "Panel", "position": [0, -600, 0],
     "components": [{"type": "RectTransform", "size": [400, 200]}, {"type": "CanvasGroup", "interactable": false}],
     "children": [{"name": "Inside", "components": [{"type": "RectTransform", "size": [200, 100]}, {"type": "Image"},
                    {"type": "Button", "on_click": [{"component": "UiProbe", "method": "Hit"}]}]}]}
  ]})";

// Positions in the layout count from the canvas centre at (540, 960), one unit to a pixel. Other
// sits 300 up, hence y 1260; moving a widget in the JSON means moving its point here too.
constexpr Vector2 kPlay{540, 960};
// Off the button's centre but inside the 120 x 60 label, so the topmost hit is the text and the
// press has to reach the button above it in the tree.
constexpr Vector2 kLabel{560, 970};
constexpr Vector2 kOther{540, 1260};
constexpr Vector2 kLocked{540, 660};
constexpr Vector2 kInside{540, 360};
// The widgets reach no further left than x 340, so nothing lies under this point.
constexpr Vector2 kEmpty{100, 1800};

TEST_F(UiTest, ATapClicksOnlyWhenPressAndReleaseMeetOnOneInteractableButton) {
  struct Case {
    const char* what;
    Vector2 press, release;
    // Runs while the pointer is down; null when nothing changes during the press.
    std::function<void(SceneObject&)> meanwhile;
    Calls expected;
  };
  const Case cases[] = {
      {"tap on the button", kPlay, kPlay, nullptr, {"hit"}},
      {"tap on its label", kLabel, kLabel, nullptr, {"hit"}},
      {"moving within the button", kPlay, kLabel, nullptr, {"hit"}},
      {"a fixed argument", kOther, kOther, nullptr, {"named:other"}},
      {"a button that is not interactable", kLocked, kLocked, nullptr, {}},
      {"a button under a group that is not interactable", kInside, kInside, nullptr, {}},
      {"released over another button", kPlay, kOther, nullptr, {}},
      {"released over nothing", kPlay, kEmpty, nullptr, {}},
      {"pressed beside, released on it", kEmpty, kPlay, nullptr, {}},
      {"locked while held",
       kPlay,
       kPlay,
       [](SceneObject& s) { s.Find("Play")->GetComponent<Button>()->interactable = false; },
       {}},
      {"hidden while held",
       kPlay,
       kPlay,
       [](SceneObject& s) { s.Find("Play")->SetActive(false); },
       {}},
      {"group unlocked while held",
       kInside,
       kInside,
       [](SceneObject& s) { s.Find("Panel")->GetComponent<CanvasGroup>()->interactable = true; },
       {"hit"}},
  };
  for (const Case& c : cases) {
    // Built anew for each row, because some rows lock, hide or unlock parts of it.
    SceneObject& screen = Build(kButtons);
    UiProbe& probe = *screen.GetComponent<UiProbe>();
    run.Press(c.press);
    run.Frame();
    // Falls between press and release to show that the state at release decides. A button locked
    // by then stays silent, while one unlocked by then clicks although it was blocked when
    // pressed.
    if (c.meanwhile) c.meanwhile(screen);
    run.MoveTo(c.release);
    run.Frame();
    run.Release();
    run.Frame();
    EXPECT_EQ(probe.calls, c.expected) << c.what;
    // The old buttons would otherwise lie at the same pixels as the next row's.
    engine.Destroy(screen);
    run.Frame();
  }
}

TEST_F(UiTest, CodeListenersRunAfterTheLayoutBindings) {
  SceneObject& screen = Build(kButtons);
  UiProbe& probe = *screen.GetComponent<UiProbe>();
  // Handed over by pointer, so it must stay alive as long as the button may still click.
  struct Listener {
    UiProbe* probe;
    void Clicked() { probe->calls.push_back("listener"); }
  } listener{&probe};
  Button& play = *screen.Find("Play")->GetComponent<Button>();
  play.clicked.Add(&listener, &Listener::Clicked);
  run.Tap(kPlay);
  EXPECT_EQ(probe.calls, (Calls{"hit", "listener"}));
  // Clicking from code obeys the same rules as a tap.
  screen.Find("Panel")->GetComponent<CanvasGroup>()->interactable = true;
  // Click reports whether it went through. Inside passes because its group was unlocked just
  // above; Locked refuses, and the call list below shows that it notified nobody.
  EXPECT_TRUE(screen.Find("Panel/Inside")->GetComponent<Button>()->Click());
  EXPECT_FALSE(screen.Find("Locked")->GetComponent<Button>()->Click());
  EXPECT_EQ(probe.calls, (Calls{"hit", "listener", "hit"}));
}

TEST_F(UiTest, TogglesFlipAndAGroupKeepsOneOn) {
  SceneObject& screen =
      Build(R"({"name": "Tabs", "components": [{"type": "UiProbe"}, {"type": "ToggleGroup"}],
    "children": [
      {"name": "Cars", "position": [-200, 0, 0],
       "components": [{"type": "RectTransform", "size": [200, 100]}, {"type": "Image"},
                      {"type": "Toggle", "is_on": true, "graphic": "Cars/Check", "group": ".",
                       "on_value_changed": [{"component": "UiProbe", "method": "Flag"}]}],
       "children": [{"name": "Check"}]},
      {"name": "Trails", "position": [200, 0, 0],
       "components": [{"type": "RectTransform", "size": [200, 100]}, {"type": "Image"},
                      {"type": "Toggle", "graphic": "Trails/Check", "group": ".",
                       "on_value_changed": [{"component": "UiProbe", "method": "Named", "argument": "trails"}]}],
       "children": [{"name": "Check"}]},
      {"name": "Sound", "position": [0, 300, 0],
       "components": [{"type": "RectTransform", "size": [200, 100]}, {"type": "Image"},
                      {"type": "Toggle", "on_value_changed": [{"component": "UiProbe", "method": "Flag"}]}]}
    ]})");
  UiProbe& probe = *screen.GetComponent<UiProbe>();
  Toggle& cars = *screen.Find("Cars")->GetComponent<Toggle>();
  Toggle& trails = *screen.Find("Trails")->GetComponent<Toggle>();
  // Building already brings each graphic in line with its toggle's state. It does so without
  // notifying, or the first list of calls below would hold more than the tap's two.
  EXPECT_TRUE(screen.Find("Cars/Check")->ActiveSelf());
  EXPECT_FALSE(screen.Find("Trails/Check")->ActiveSelf());

  // The centre of Trails, 200 to the right of the canvas centre.
  run.Tap({740, 960});
  EXPECT_TRUE(trails.IsOn());
  EXPECT_FALSE(cars.IsOn());
  EXPECT_FALSE(screen.Find("Cars/Check")->ActiveSelf());
  EXPECT_TRUE(screen.Find("Trails/Check")->ActiveSelf());
  // The toggle that goes off reports before the one that comes on. Trails has a fixed argument, so
  // it sends "trails" in place of its state.
  EXPECT_EQ(probe.calls, (Calls{"flag:off", "named:trails"}));

  probe.calls.clear();
  run.Tap({740, 960});  // the toggle that is on stays on
  EXPECT_TRUE(trails.IsOn());
  EXPECT_EQ(probe.calls, (Calls{}));

  // Sound names no group, so the second tap may turn it off again.
  run.Tap({540, 1260});  // a toggle of its own flips both ways
  run.Tap({540, 1260});
  EXPECT_EQ(probe.calls, (Calls{"flag:on", "flag:off"}));

  probe.calls.clear();
  // Trails still has to go off to keep one toggle on; had it notified, another "named:trails"
  // would show up.
  cars.SetIsOnWithoutNotify(true);
  EXPECT_FALSE(trails.IsOn());
  EXPECT_EQ(probe.calls, (Calls{}));  // quiet for the whole group
}

}  // namespace
