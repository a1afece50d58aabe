// A horizontal list of pages that the finger drags and that snaps to whole pages.
//
// The pages are the active children of `content`; the view places page i at x = i × the page
// width (`page_width`, or the view's own width when 0) and scrolls by moving `content`.
// Dragging starts once the finger has moved `drag_threshold` pixels sideways and cancels the
// tap on any button below. On release the view snaps to the nearest page, or one page on when
// the drag covered `swipe_distance` canvas units without reaching the next page's half.
// Drags need the view's canvas groups to be interactable. With `clip` the view draws and
// takes taps only inside its own rectangle.
//
// Notifications: `on_page_change_begin` / `page_change_began` when a drag or a move to
// another page starts; `on_page_change` / `page_changed(page)` when the view has settled on a
// page other than the previous one (bound operations taking an int receive the page).
//
//   {"type": "PageScrollView", "content": "Pages", "on_page_change":
//     [{"target": "..", "component": "ScrollController", "method": "OnPageChange"}]}
//   view.GoToPage(2);   int page = view.CurrentPage();
#pragma once

#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/template.h"
#include "platform/core/tween.h"
#include "platform/ui/ui_action.h"

namespace platform {
class SceneObject;
}  // namespace platform

namespace platform::ui {

class PageScrollView : public Component {
 public:
  static void Fields(FieldSet<PageScrollView>& f);

  SceneObject* content = nullptr;
  int start_page = 0;          // the page shown each time the view becomes active
  float page_width = 0;        // canvas units; 0: the view's own width
  float snap_seconds = 0.25f;  // 0 jumps
  float drag_threshold = 12;   // pixels
  float swipe_distance = 80;   // canvas units
  bool clip = true;
  std::vector<UiAction> on_page_change_begin;
  std::vector<UiAction> on_page_change;
  Event<void()> page_change_began;
  Event<void(int)> page_changed;

  int CurrentPage() const { return current_page_; }
  int PageCount() const;
  float PageWidth() const;
  // Clamped to the pages there are; `animate` false jumps and notifies at once.
  void GoToPage(int page, bool animate = true);
  void NextPage();
  void PreviousPage();
  bool Dragging() const { return dragging_; }

  // >> pointer side, called by the UI system
  void BeginDrag();
  void DragBy(float canvas_units);
  void EndDrag();

  void OnActivate() override;
  void OnDeactivate() override;
  std::string CheckFields() const override;

 private:
  void LayoutPages();
  float ContentX() const;
  void SetContentX(float x);
  void SnapTo(int page, bool animate);
  void Settle(int page);
  void NotifyBegin();

  int current_page_ = 0;
  int target_page_ = 0;
  bool dragging_ = false;
  float drag_start_x_ = 0;
  int drag_start_page_ = 0;
  TweenHandle snap_;
};

}  // namespace platform::ui
