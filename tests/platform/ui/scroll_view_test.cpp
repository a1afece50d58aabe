/*
 * Checks paging in a PageScrollView: swiping, snapping, clipping, buttons bound to it, locking and
 * reactivation. The fixture builds a view 900 wide with three pages, each holding a button that
 * reports its index to the probe. Tests drag or tap, let enough time pass for the snap to end,
 * then compare the page, the content's position and the recorded calls. Turning to page n moves
 * the content to x = -900 n.
 */
#include <gtest/gtest.h>

#include "ui_test_support.h"

using namespace platform;
using namespace platform::ui;
using testing_support::UiProbe;
using testing_support::UiTest;
using Calls = std::vector<std::string>;

namespace {

// Splices the index into the page's name and into its button's argument, so index 1 gives Page1,
// whose cell reports "named:cell1".
std::string Page(int index) {
  const std::string i = std::to_string(index);
  return R"({"name": "Page)" + i +
         R"(", "components": [{"type": "RectTransform", "size": [800, 400]}, {"type": "Image"}],
    "children": [{"name": "Cell", "components": [{"type": "RectTransform", "size": [200, 200]}, {"type": "Image"},
                  {"type": "Button", "on_click": [{"component": "UiProbe", "method": "Named", "argument": "cell)" +
         i + R"("}]}]}]})";
}

class ScrollViewTest : public UiTest {
 protected:
  // The base class has made the canvas by now, so the layout can be built here. The pointers kept
  // below belong to the engine's objects and hold only while this layout exists.
  ScrollViewTest() {
    screen = &Build(R"({"name": "Garage", "components": [{"type": "UiProbe"}],
      "children": [{"name": "View", "components": [
          {"type": "RectTransform", "size": [900, 500]}, {"type": "Image"},
          {"type": "PageScrollView", "content": "View/Content",
           "on_page_change_begin": [{"component": "UiProbe", "method": "Named", "argument": "begin"}],
           "on_page_change": [{"component": "UiProbe", "method": "Page"}]}],
        "children": [{"name": "Content", "components": [{"type": "RectTransform", "anchor": "stretch", "size": [0, 0]}],
                      "children": [)" +
                    Page(0) + "," + Page(1) + "," + Page(2) + R"(]}]},
        {"name": "Next", "position": [0, 600, 0], "components": [{"type": "RectTransform", "size": [100, 100]}, {"type": "Image"},
          {"type": "Button", "on_click": [{"target": "View", "component": "PageScrollView", "method": "NextPage"}]}]}]})");
    view = screen->Find("View")->GetComponent<PageScrollView>();
    probe = screen->GetComponent<UiProbe>();
  }

  // Press, move in two steps, release, then let the snap finish.
  void Drag(Vector2 from, Vector2 to) {
    run.Press(from);
    run.Frame();
    run.MoveTo((from + to) * 0.5f);
    run.Frame();
    run.MoveTo(to);
    run.Frame();
    run.Release();
    run.Frame();
    run.Seconds(0.4f);
  }
  // 0 on the first page and 900 less for each page after it.
  float ContentX() const { return view->content->GetTransform().LocalPosition().x; }

  SceneObject* screen = nullptr;
  PageScrollView* view = nullptr;
  UiProbe* probe = nullptr;
};

// The drags probe two rules. 300 pixels is only a third of a page, yet as a swipe it turns one;
// 1400 / 900 is about 1.56, which rounds to page 2. The begin event comes with every drag, even
// one that ends where it started.
TEST_F(ScrollViewTest, ReleasingSnapsToAPageAndReportsOnlyChanges) {
  struct Case {
    const char* what;
    float drag;  // pixels, negative to the left
    int page;
    Calls calls;
  };
  const Case cases[] = {
      {"a swipe turns one page", -300, 1, {"named:begin", "page:1"}},
      {"a short drag snaps back", -40, 0, {"named:begin"}},
      {"a long drag lands on the nearest page", -1400, 2, {"named:begin", "page:2"}},
      {"the first page has nothing before it", 500, 0, {"named:begin"}},
  };
  for (const Case& c : cases) {
    // Jumps back without animation so that each row starts from page 0. Clearing comes second, to
    // drop whatever the jump itself may report.
    view->GoToPage(0, false);
    probe->calls.clear();
    Drag({540, 960}, {540 + c.drag, 960});
    EXPECT_EQ(view->CurrentPage(), c.page) << c.what;
    EXPECT_NEAR(ContentX(), -900.0f * c.page, 1e-3) << c.what;
    EXPECT_EQ(probe->calls, c.calls) << c.what;
  }
  // Pages are laid out a view's width apart, so the page shown sits in the middle.
  EXPECT_NEAR(ScreenPosition(*screen->Find("View/Content/Page0")).x, 540, 1e-3);
  // The last row ended on page 0, so page 2 lies two widths of 900 to the right.
  EXPECT_NEAR(ScreenPosition(*screen->Find("View/Content/Page2")).x, 540 + 1800, 1e-3);
}

TEST_F(ScrollViewTest, ADragIsNotATapButATapStillClicks) {
  // The press lands on a button, yet no "named:cell0" may follow: once the pointer drags, the
  // click is lost.
  Drag({540, 960}, {240, 960});  // started on page 0's cell
  EXPECT_EQ(probe->calls, (Calls{"named:begin", "page:1"}));
  probe->calls.clear();
  run.Tap({545, 960});  // jitter below the drag threshold
  EXPECT_EQ(probe->calls, (Calls{"named:cell1"}));
  // The next page begins at x 1040, beyond the view's right edge at 990: clipped, no taps.
  EXPECT_EQ(HitNames({1060, 960}), (std::vector<std::string>{}));
  // Between the page's right edge at 940 and the view's at 990, so only the view's own image is
  // hit.
  EXPECT_EQ(HitNames({980, 960}), (std::vector<std::string>{"View"}));
}

TEST_F(ScrollViewTest, BoundButtonsTurnPagesAndALockedViewDoesNotDrag) {
  // The Next button, 600 above the canvas centre.
  run.Tap({540, 1560});
  run.Seconds(0.4f);
  EXPECT_EQ(view->CurrentPage(), 1);
  run.Tap({540, 1560});
  // Must add no second begin event, as there is no page after the one being approached.
  run.Tap({540, 1560});  // already heading for the last page
  run.Seconds(0.4f);
  EXPECT_EQ(view->CurrentPage(), 2);
  EXPECT_EQ(probe->calls, (Calls{"named:begin", "page:1", "named:begin", "page:2"}));

  probe->calls.clear();
  // Sits on the root, so it locks the view from above. Unlocked, this drag of 500 to the right
  // would go back a page.
  screen->AddComponent<CanvasGroup>().interactable = false;
  Drag({540, 960}, {1040, 960});
  EXPECT_EQ(view->CurrentPage(), 2);
  EXPECT_EQ(probe->calls, (Calls{}));

  // Each activation starts again from the start page, quietly.
  screen->GetComponent<CanvasGroup>()->interactable = true;
  screen->Find("View")->SetActive(false);
  // The reset is checked without running a frame, so it has to happen during activation and
  // without a snap.
  screen->Find("View")->SetActive(true);
  EXPECT_EQ(view->CurrentPage(), 0);
  EXPECT_NEAR(ContentX(), 0, 1e-3);
  EXPECT_EQ(probe->calls, (Calls{}));
}

}  // namespace
