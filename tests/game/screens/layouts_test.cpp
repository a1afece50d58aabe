/*
 * Runs the UI layouts on a headless engine. One test instantiates each layout listed under "ui",
 * checks that the actions of its buttons, toggles and page views are bound, and keeps it running
 * for five seconds; the other looks up the gallery's controls by path and taps their on-screen
 * centres. Both first build a canvas with a scaler as the layout's parent, and both move time
 * forward only through a runner tied to the same engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/screens/breath_video_button_utils.h"
#include "platform/backends/headless/headless.h"
#include "platform/core/resources.h"
#include "platform/ui/ui.h"

using namespace platform;
using namespace platform::ui;

namespace {

// Every operation bound by a control below `root` reaches a live component.
void ExpectBound(SceneObject& root, const std::string& layout) {
  const auto check = [&](const std::vector<UiAction>& actions, const SceneObject& owner) {
    for (const UiAction& action : actions) {
      // Expectations rather than assertions, so one run reports each unbound action with its
      // layout, owner path and method.
      EXPECT_NE(action.entry, nullptr) << layout << ": " << owner.Path() << " " << action.method;
      EXPECT_NE(action.target.get(), nullptr)
          << layout << ": " << owner.Path() << " " << action.method;
    }
  };
  for (Button* button : root.GetComponentsInChildren<Button>(true))
    check(button->on_click, button->Object());
  for (Toggle* toggle : root.GetComponentsInChildren<Toggle>(true))
    check(toggle->on_value_changed, toggle->Object());
  for (PageScrollView* view : root.GetComponentsInChildren<PageScrollView>(true)) {
    check(view->on_page_change_begin, view->Object());
    check(view->on_page_change, view->Object());
  }
}

TEST(Layouts, EveryScreenLayoutLoadsBindsAndRuns) {
  const std::vector<std::string> layouts = Engine().GetResources().List("ui", ".json");
  // With an empty list the loop below would pass without checking anything.
  ASSERT_FALSE(layouts.empty());
  for (const std::string& layout : layouts) {
    // A new engine for each layout keeps the objects of one out of the next.
    Engine engine;
    HeadlessRunner run(engine);
    SceneObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<CanvasScaler>();
    Result<SceneObject*> made = engine.Instantiate(layout, &canvas);
    ASSERT_TRUE(made) << made.error();
    ExpectBound(**made, layout);
    run.Seconds(5);
  }
}

TEST(Layouts, TheGalleryWorksByTouch) {
  Engine engine;
  HeadlessRunner run(engine);
  SceneObject& canvas = engine.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  canvas.AddComponent<CanvasScaler>();
  Result<SceneObject*> made = engine.Instantiate("ui/Gallery", &canvas);
  ASSERT_TRUE(made) << made.error();
  SceneObject& gallery = **made;
  run.Seconds(0.5f);

  // The centre is worked out anew on each call, so a tap lands where the control is at that
  // moment.
  const auto centre = [&](const char* path) {
    return Bounds(ScreenCorners(*gallery.Find(path))).Center();
  };
  PageScrollView& pages = *gallery.Find("Pages")->GetComponent<PageScrollView>();
  run.Tap(centre("Next"));
  run.Seconds(0.3f);
  EXPECT_EQ(pages.CurrentPage(), 1);
  run.Tap(centre("Previous"));
  run.Seconds(0.3f);
  EXPECT_EQ(pages.CurrentPage(), 0);

  // One tap has to change both tabs: the tapped one goes on and its neighbour goes off.
  run.Tap(centre("Tabs/TrailsTab"));
  EXPECT_TRUE(gallery.Find("Tabs/TrailsTab")->GetComponent<Toggle>()->IsOn());
  EXPECT_FALSE(gallery.Find("Tabs/CarsTab")->GetComponent<Toggle>()->IsOn());

  CanvasGroup& offer = *gallery.Find("Offer")->GetComponent<CanvasGroup>();
  run.Tap(centre("Offer/Get"));
  run.Seconds(0.6f);
  EXPECT_FLOAT_EQ(offer.alpha, 0);
  // The offer disappears through its group's alpha alone; the button's own active flag stays set.
  EXPECT_TRUE(gallery.Find("Offer/Get")->ActiveSelf());
}

}  // namespace
