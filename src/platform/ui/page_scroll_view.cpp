/*
 * Scrolls a row of pages by moving their parent object along x: page i is in view when the content
 * sits at -i times the page width. A drag moves the content directly and its release picks a page,
 * while other callers pick one through GoToPage; both end in SnapTo. SnapTo sets the target page
 * at once, but the current page changes in Settle, when the move is done. BeginDrag must come
 * first, as DragBy and EndDrag do nothing without it.
 */
#include "platform/ui/page_scroll_view.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace platform::ui {

SKIDLANE_COMPONENT(PageScrollView);
SKIDLANE_UI_ACTION(PageScrollView, NextPage);
SKIDLANE_UI_ACTION(PageScrollView, PreviousPage);

void PageScrollView::Fields(FieldSet<PageScrollView>& f) {
  f.Field("content", &PageScrollView::content)
      .Field("start_page", &PageScrollView::start_page)
      .Field("page_width", &PageScrollView::page_width)
      .Field("snap_seconds", &PageScrollView::snap_seconds)
      .Field("drag_threshold", &PageScrollView::drag_threshold)
      .Field("swipe_distance", &PageScrollView::swipe_distance)
      .Field("clip", &PageScrollView::clip)
      .Field("on_page_change_begin", &PageScrollView::on_page_change_begin)
      .Field("on_page_change", &PageScrollView::on_page_change);
}

std::string PageScrollView::CheckFields() const {
  if (!content) return "content is not set";
  if (start_page < 0) return "start_page must not be negative";
  if (page_width < 0 || snap_seconds < 0 || drag_threshold < 0 || swipe_distance < 0)
    return "page_width, snap_seconds, drag_threshold and swipe_distance must not be negative";
  if (std::string error = CheckActions(on_page_change_begin, ActionParameter::kNone);
      !error.empty())
    return "on_page_change_begin: " + error;
  if (std::string error = CheckActions(on_page_change, ActionParameter::kInt); !error.empty())
    return "on_page_change: " + error;
  return {};
}

int PageScrollView::PageCount() const {
  if (!content) return 0;
  int count = 0;
  for (const SceneObject* child : content->Children())
    if (child->ActiveSelf()) ++count;
  return count;
}

float PageScrollView::PageWidth() const {
  float width = page_width;
  if (width <= 0) {
    if (const RectTransform* rect = Object().GetComponent<RectTransform>())
      width = rect->LocalRect().Width();
  }
  // The fallback keeps EndDrag from dividing by zero when the view has no rectangle or no width.
  return width > 1e-3f ? width : 1.0f;
}

void PageScrollView::LayoutPages() {
  if (!content) return;
  const float width = PageWidth();
  int index = 0;
  for (SceneObject* child : content->Children()) {
    if (!child->ActiveSelf()) continue;
    Transform& t = child->GetTransform();
    Vector3 p = t.LocalPosition();
    // The index counts active children, so a hidden page leaves no gap: with the second of three
    // hidden, the third sits at one page width.
    p.x = static_cast<float>(index++) * width;
    t.SetLocalPosition(p);
  }
}

float PageScrollView::ContentX() const {
  return content ? content->GetTransform().LocalPosition().x : 0;
}

void PageScrollView::SetContentX(float x) {
  if (!content) return;
  Transform& t = content->GetTransform();
  Vector3 p = t.LocalPosition();
  p.x = x;
  t.SetLocalPosition(p);
}

void PageScrollView::OnActivate() {
  snap_.Kill();
  dragging_ = false;
  LayoutPages();
  // Set directly, without notifying listeners. A start_page of 5 with three pages opens page 2;
  // with no pages the result is 0.
  current_page_ = target_page_ = std::clamp(start_page, 0, std::max(0, PageCount() - 1));
  SetContentX(-static_cast<float>(current_page_) * PageWidth());
}

void PageScrollView::OnDeactivate() {
  snap_.Kill();
  dragging_ = false;
}

void PageScrollView::NotifyBegin() {
  InvokeAll(on_page_change_begin);
  page_change_began.Raise();
}

void PageScrollView::GoToPage(int page, bool animate) {
  LayoutPages();
  page = std::clamp(page, 0, std::max(0, PageCount() - 1));
  // Compared with the target, not the current page, so asking again for a page the view is already
  // moving to sends no second begin notice.
  if (page != target_page_) NotifyBegin();
  SnapTo(page, animate);
}

void PageScrollView::NextPage() {
  // Counts from the target, so two quick calls advance two pages even while the first snap is
  // running.
  GoToPage(target_page_ + 1);
}
void PageScrollView::PreviousPage() {
  GoToPage(target_page_ - 1);
}

void PageScrollView::BeginDrag() {
  snap_.Kill();
  LayoutPages();
  dragging_ = true;
  drag_start_x_ = ContentX();
  drag_start_page_ = target_page_;
  // Sent for each drag, even one that settles back on the current page, in which case no page
  // change follows.
  NotifyBegin();
}

void PageScrollView::DragBy(float canvas_units) {
  if (!dragging_) return;
  // The argument is the whole distance since BeginDrag, not a step. Three pages of 1080 units keep
  // the content within -2160..0.
  const float last = -static_cast<float>(std::max(0, PageCount() - 1)) * PageWidth();
  SetContentX(std::clamp(drag_start_x_ + canvas_units, last, 0.0f));
}

void PageScrollView::EndDrag() {
  if (!dragging_) return;
  dragging_ = false;
  const float x = ContentX();
  const int last = std::max(0, PageCount() - 1);
  int page = std::clamp(static_cast<int>(std::lround(-x / PageWidth())), 0, last);
  // With 1080-unit pages, a drag from -1080 to -1200 still rounds to page 1, where it started; 120
  // units exceed a swipe_distance of 80, so the view goes on to page 2.
  const float moved = x - drag_start_x_;
  // A short quick swipe still turns one page.
  if (page == drag_start_page_ && std::abs(moved) >= swipe_distance) page += moved < 0 ? 1 : -1;
  SnapTo(std::clamp(page, 0, last), true);
}

void PageScrollView::SnapTo(int page, bool animate) {
  snap_.Kill();
  target_page_ = page;
  const float x = -static_cast<float>(page) * PageWidth();
  if (!animate || snap_seconds <= 0 || !content) {
    SetContentX(x);
    Settle(page);
    return;
  }
  Transform& t = content->GetTransform();
  Ref<PageScrollView> self(this);
  snap_ = GetEngine()
              .Tweens()
              .To(
                  content, [&t] { return t.LocalPosition().x; },
                  [&t](float v) {
                    Vector3 p = t.LocalPosition();
                    p.x = v;
                    t.SetLocalPosition(p);
                  },
                  x, snap_seconds)
              .OnComplete([self, page] {
                if (PageScrollView* view = self.get()) view->Settle(page);
              });
}

void PageScrollView::Settle(int page) {
  if (page == current_page_) return;
  // Stored before the handlers run, so that CurrentPage already gives them the new page.
  current_page_ = page;
  InvokeAll(on_page_change, page);
  page_changed.Raise(page);
}

}  // namespace platform::ui
