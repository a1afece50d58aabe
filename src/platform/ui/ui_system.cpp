/*
 * Walks the active objects under the root canvases to build either a draw list in painting order
 * or a hit list with the topmost graphic first, both from one traversal. Taps, drags and keyboard
 * focus rest on those lists: FrameEnd handles keys, then the pointer, and finds the control under
 * a pixel by hit testing and climbing to the nearest enabled Selectable. Press, drag and focus
 * state lasts between frames, while layout, clipping and tint are recomputed on every walk.
 * Pointer positions, clips and item corners are in pixels; rectangles are in the widget's own
 * units.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/page_scroll_view.h"
#include "platform/ui/selectable.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_layout.h"

namespace platform::ui {
namespace {

// Sibling indices from the scene root down, for hierarchy order.
std::vector<int> HierarchyKey(const SceneObject& object) {
  // Keys compare lexicographically, so a parent sorts before its descendants: {0, 2} comes before
  // {0, 2, 1}, and both before {0, 3}.
  std::vector<int> key;
  for (const SceneObject* o = &object; o; o = o->Parent()) key.push_back(o->SiblingIndex());
  std::reverse(key.begin(), key.end());
  return key;
}

PageScrollView* ScrollViewOf(SceneObject& object) {
  for (SceneObject* o = &object; o; o = o->Parent())
    for (PageScrollView* view : o->GetComponents<PageScrollView>())
      if (view->Enabled()) return view;
  return nullptr;
}

const PageScrollView* ClippingView(const SceneObject& object) {
  for (const PageScrollView* view : object.GetComponents<PageScrollView>())
    if (view->Enabled() && view->clip) return view;
  return nullptr;
}

}  // namespace

// What an object inherits on the way down. Visit builds a fresh Walk for each child, so a clip or
// tint set in one branch does not leak into its siblings.
struct UiSystem::Walk {
  const SceneObject* object = nullptr;
  const Canvas* canvas = nullptr;
  Affine2 to_screen;
  Rect rect;
  GroupState groups;
  bool clipped = false;
  Rect clip;
  Color tint{1, 1, 1, 1};  // a disabled button's tint, over everything under it
};

UiSystem::UiSystem(Engine& engine) : engine_(engine) {}
UiSystem::~UiSystem() = default;

// Items made by AddFocusRing point at this image, so a draw list taken earlier must not be used
// after the sprite changes. An empty sprite goes back to the plain rectangle.
void UiSystem::SetFocusRingSprite(const Sprite& sprite) {
  if (!sprite) {
    ring_image_.reset();
    return;
  }
  ring_image_ = std::make_unique<Image>();
  ring_image_->SetSprite(sprite);
}

// Adding the same canvas twice has no effect; a second entry would draw it and hit it twice.
void UiSystem::Add(Canvas* canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end())
    canvases_.push_back(canvas);
}

void UiSystem::Remove(Canvas* canvas) {
  std::erase(canvases_, canvas);
}

// Lower sort_order is painted first, and hierarchy order breaks ties. Nested canvases are left out
// because the walk from their root canvas reaches them as ordinary children.
std::vector<Canvas*> UiSystem::CanvasesInDrawOrder() const {
  struct Entry {
    Canvas* canvas;
    std::vector<int> key;
  };
  std::vector<Entry> entries;
  for (Canvas* canvas : canvases_)
    if (canvas->IsActiveAndEnabled() && canvas->IsRoot())
      entries.push_back({canvas, HierarchyKey(canvas->Object())});
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.canvas->sort_order != b.canvas->sort_order)
      return a.canvas->sort_order < b.canvas->sort_order;
    return a.key < b.key;
  });
  std::vector<Canvas*> ordered;
  for (const Entry& entry : entries) ordered.push_back(entry.canvas);
  return ordered;
}

// Appends to whichever list is given; the callers pass one and leave the other null. An object's
// own graphics come before its children and siblings go in child order, so later entries lie on
// top. `point` matters only for hits.
void UiSystem::Visit(const Walk& walk, std::vector<UiDrawItem>* draw, std::vector<UiHit>* hits,
                     Vector2 point) const {
  const SceneObject& object = *walk.object;
  // Also guards the Inverse call in the hit branch, which needs an invertible map. An object
  // without area adds nothing itself, but its children are still visited.
  const bool has_area = walk.to_screen.Invertible() && !walk.rect.Empty();
  for (Graphic* graphic : object.GetComponents<Graphic>()) {
    if (!graphic->Enabled() || !has_area) continue;
    if (draw) {
      Color color = graphic->color;
      // The group's alpha scales only the alpha channel, while the tint scales all four. A graphic
      // alpha of 1 under a tint alpha of 0.5 and a group alpha of 0.5 draws at 0.25.
      color = {color.r * walk.tint.r, color.g * walk.tint.g, color.b * walk.tint.b,
               color.a * walk.tint.a * walk.groups.alpha};
      if (color.a <= 0) continue;
      UiDrawItem item;
      item.object = &object;
      item.image = dynamic_cast<const Image*>(graphic);
      item.text = dynamic_cast<const Text*>(graphic);
      if (!item.image && !item.text) continue;
      item.canvas = walk.canvas;
      item.rect = walk.rect;
      item.to_screen = walk.to_screen;
      item.corners = MapCorners(walk.to_screen, walk.rect);
      item.bounds = Bounds(item.corners);
      item.color = color;
      // The determinant is the factor by which area grows, so its root is the length scale: a
      // uniform scale of 2 gives 4, hence 2 pixels per unit. The absolute value keeps mirrored
      // maps from giving a negative root.
      item.pixels_per_unit = std::sqrt(std::abs(walk.to_screen.Determinant()));
      item.clipped = walk.clipped;
      item.clip = walk.clip;
      draw->push_back(item);
    }
    if (hits) {
      if (!graphic->raycast_target || !walk.groups.blocks_touches) continue;
      if (walk.clipped && !walk.clip.Contains(point)) continue;
      // Testing in the widget's own units keeps the test exact for rotated widgets, where the
      // pixel bounds would be too large.
      if (!walk.rect.Contains(walk.to_screen.Inverse().Apply(point))) continue;
      hits->push_back({const_cast<SceneObject*>(&object), graphic, walk.canvas});
    }
  }

  bool clipped = walk.clipped;
  Rect clip = walk.clip;
  // The clip starts below this object, so the view's own graphics are not cut by it. It is the
  // axis-aligned pixel box of the view. Nested views intersect; if they are disjoint, such as x
  // 0..100 and 150..200, min exceeds max and Contains rejects every point.
  if (ClippingView(object)) {
    const Rect own = Bounds(MapCorners(walk.to_screen, walk.rect));
    clip = clipped ? Rect::Intersect(clip, own) : own;
    clipped = true;
  }
  for (SceneObject* child : object.Children()) {
    if (!child->ActiveInHierarchy()) continue;
    Walk next;
    next.object = child;
    next.canvas = walk.canvas;
    next.groups = detail::ApplyGroups(*child, walk.groups);
    // Nothing below a fully transparent group draws; it still catches taps.
    if (draw && !hits && next.groups.alpha <= 0) continue;
    // The child is placed inside this object's rectangle first, then its map is chained onto this
    // one: child units to parent units to pixels.
    const detail::ChildPlacement placed = detail::PlaceChild(*child, walk.rect);
    next.to_screen = walk.to_screen * placed.to_parent;
    next.rect = placed.rect;
    next.clipped = clipped;
    next.clip = clip;
    next.tint = walk.tint;
    // Set before the child is visited, so the tint covers the button's own graphics as well as its
    // descendants. Nested disabled buttons multiply: 0.5 inside 0.5 gives 0.25.
    if (draw)
      for (const Button* button : child->GetComponents<Button>())
        if (button->Enabled() && !button->IsInteractable()) {
          const Color t = button->disabled_tint;
          next.tint = {next.tint.r * t.r, next.tint.g * t.g, next.tint.b * t.b, next.tint.a * t.a};
        }
    Visit(next, draw, hits, point);
  }
}

std::vector<UiHit> UiSystem::HitTest(Vector2 pixels) const {
  std::vector<UiHit> hits;
  for (Canvas* canvas : CanvasesInDrawOrder()) {
    Walk root;
    root.object = &canvas->Object();
    root.canvas = canvas;
    root.to_screen = canvas->ToScreen();
    root.rect = canvas->RootRect();
    root.groups = EffectiveGroupState(canvas->Object());
    Visit(root, nullptr, &hits, pixels);
  }
  // Visit appends in painting order; reversed, front() is the topmost graphic, which the callers
  // rely on.
  std::reverse(hits.begin(), hits.end());
  return hits;
}

std::vector<UiDrawItem> UiSystem::DrawList() const {
  std::vector<UiDrawItem> items;
  for (Canvas* canvas : CanvasesInDrawOrder()) {
    std::vector<UiDrawItem> own = DrawList(*canvas);
    items.insert(items.end(), own.begin(), own.end());
  }
  // Added to the joined list, since the ring goes in next to the items of the focused control.
  AddFocusRing(items);
  return items;
}

// >> keyboard focus

namespace {
// As a fraction of the height these scale with the screen: at 1000 pixels high the row slack is 40
// pixels and the ring 10, growing to 18 at the top of a breath.
constexpr float kRowSlack = 0.04f;    // of the screen height: centres this close share a row
constexpr float kRingWidth = 0.010f;  // of the screen height, around the chosen control
constexpr float kRingBreath = 0.8f;   // the ring grows this much more at the top of a breath
constexpr double kRingPeriod = 1.2;   // seconds per breath, as the buttons' own
constexpr double kPi = 3.14159265358979323846;
const Color kRingColor{1.0f, 0.86f, 0.2f, 1.0f};

bool IsWithin(const SceneObject* object, const SceneObject& root) {
  for (; object; object = object->Parent())
    if (object == &root) return true;
  return false;
}
}  // namespace

// Validity is checked on each read instead of clearing focused_, so a control that is disabled for
// a while has its focus back once it can be used again.
Selectable* UiSystem::Focused() const {
  Selectable* control = focused_.get();
  if (!control || !control->IsActiveAndEnabled() || !control->IsInteractable()) return nullptr;
  return control;
}

void UiSystem::SetFocus(Selectable* control) {
  focused_ = control;
}

// Controls the keys can reach, found from what is drawn: a control with no visible graphic in its
// subtree is not offered. The per-canvas lists are used because they hold no focus ring, which
// would otherwise widen the focused control's bounds.
std::vector<UiSystem::FocusTarget> UiSystem::FocusTargets() const {
  struct Found {
    Selectable* control;
    Rect bounds;
  };
  std::vector<Found> found;
  std::vector<UiDrawItem> items;
  for (Canvas* canvas : CanvasesInDrawOrder()) {
    std::vector<UiDrawItem> own = DrawList(*canvas);
    items.insert(items.end(), own.begin(), own.end());
  }
  for (const UiDrawItem& item : items) {
    Selectable* control = ControlOf(const_cast<SceneObject&>(*item.object));
    if (!control || !control->IsActiveAndEnabled() || !control->IsInteractable()) continue;
    // A control's own state says nothing of the groups above it, so those are asked separately.
    const GroupState groups = EffectiveGroupState(control->Object());
    if (!groups.interactable || !groups.blocks_touches) continue;
    auto same = std::find_if(found.begin(), found.end(),
                             [&](const Found& f) { return f.control == control; });
    if (same == found.end()) {
      found.push_back({control, item.bounds});
    } else {
      // A control often draws several items, such as a picture and a label; its bounds grow to
      // hold them all, and their centre stands for the control.
      same->bounds = {glm::min(same->bounds.min, item.bounds.min),
                      glm::max(same->bounds.max, item.bounds.max)};
    }
  }
  std::vector<FocusTarget> targets;
  for (const Found& f : found) {
    // A control under a pop-up is not offered: a tap at its centre would not reach it.
    const Vector2 center = f.bounds.Center();
    const std::vector<UiHit> hits = HitTest(center);
    if (hits.empty() || ControlOf(*hits.front().object) != f.control) continue;
    targets.push_back({f.control, center});
  }
  // The centres are in pixels, so the fraction is turned into pixels too.
  const float row = kRowSlack * engine_.GetInput().ScreenSize().y;
  std::stable_sort(targets.begin(), targets.end(),
                   [row](const FocusTarget& a, const FocusTarget& b) {
                     if (std::abs(a.center.y - b.center.y) > row) return a.center.y > b.center.y;
                     return a.center.x < b.center.x;
                   });
  return targets;
}

// Handles at most one action a frame, in this order: back, confirm, next or previous, arrows. Keys
// that are acted on here are mostly consumed before the effect takes place.
void UiSystem::HandleKeys() {
  Input& input = engine_.GetInput();
  if (input.Pointer().pressed_this_frame) focused_ = nullptr;  // the pointer takes over
  if (input.KeyPressed(Key::kBack)) {
    focused_ = nullptr;
    // The screen's way back, when it shows one.
    for (const FocusTarget& target : FocusTargets())
      if (auto* button = dynamic_cast<Button*>(target.control); button && button->cancel) {
        input.ConsumeKey(Key::kBack);
        button->Click();
        return;
      }
  }
  const bool next = input.KeyPressed(Key::kNext), previous = input.KeyPressed(Key::kPrevious);
  const Key arrows[] = {Key::kLeft, Key::kRight, Key::kUp, Key::kDown};
  // kBack stands for "no arrow" from here on. If several arrows are pressed in one frame, the last
  // in the array wins.
  Key arrow = Key::kBack;
  for (Key key : arrows)
    if (input.KeyPressed(key)) arrow = key;
  const bool confirm = input.KeyPressed(Key::kConfirm);
  if (!next && !previous && arrow == Key::kBack && !confirm) return;

  Selectable* current = Focused();
  if (current && confirm) {
    input.ConsumeKey(Key::kConfirm);
    current->Click();
    return;
  }
  const std::vector<FocusTarget> targets = FocusTargets();
  if (targets.empty()) {
    focused_ = nullptr;
    return;
  }
  auto at = std::find_if(targets.begin(), targets.end(),
                         [current](const FocusTarget& t) { return t.control == current; });
  // `current` is null when nothing is focused, which matches no target. Confirm then just chooses
  // a control and does not click it; kPrevious starts from the last one.
  if (at == targets.end()) {
    // Nothing chosen yet (or it left the screen): any of these keys chooses the first control.
    focused_ = previous ? targets.back().control : targets.front().control;
    for (Key key : {Key::kNext, Key::kPrevious, Key::kConfirm, arrow})
      if (key != Key::kBack) input.ConsumeKey(key);
    return;
  }
  const std::size_t index = static_cast<std::size_t>(at - targets.begin());
  if (next || previous) {
    const std::size_t n = targets.size();
    // Wraps at both ends. Adding n before subtracting keeps the unsigned index from underflowing:
    // with 3 targets, previous from 0 gives (0 + 3 - 1) % 3 = 2.
    focused_ = targets[next ? (index + 1) % n : (index + n - 1) % n].control;
    return;
  }
  if (arrow == Key::kBack) return;
  // The nearest control in the arrow's direction, sideways distance counting double.
  const Vector2 direction = arrow == Key::kLeft    ? Vector2(-1, 0)
                            : arrow == Key::kRight ? Vector2(1, 0)
                            : arrow == Key::kUp    ? Vector2(0, 1)
                                                   : Vector2(0, -1);
  float best = 0;
  Selectable* chosen = nullptr;
  for (const FocusTarget& t : targets) {
    const Vector2 d = t.center - at->center;
    const float along = glm::dot(d, direction);
    // Drops the current control itself, whose distance is 0, and whatever lies level with it or
    // behind.
    if (along <= 1) continue;
    // The cross product is the sideways distance. Going right, a target at offset (100, 0) scores
    // 100 and one at (60, 40) scores 60 + 80 = 140, so the farther but straighter one is chosen.
    const float score = along + 2 * std::abs(d.x * direction.y - d.y * direction.x);
    if (!chosen || score < best) {
      chosen = t.control;
      best = score;
    }
  }
  if (chosen) focused_ = chosen;
  input.ConsumeKey(arrow);
}

// The ring: a rounded outline in the ring colour around the chosen control's first image, a
// little larger than it and breathing in and out as the game's buttons do; drawn over the
// control's own pictures. Without a ring picture, a plain rectangle just behind the control.
void UiSystem::AddFocusRing(std::vector<UiDrawItem>& items) const {
  const Selectable* control = Focused();
  if (!control) return;
  const auto within = [&](const UiDrawItem& item) {
    return IsWithin(item.object, control->Object());
  };
  // The ring copies this item's canvas, map and rectangle, so a control that draws no image gets
  // no ring.
  auto first = std::find_if(items.begin(), items.end(),
                            [&](const UiDrawItem& item) { return item.image && within(item); });
  if (first == items.end()) return;
  static const Image plain;  // no sprite: the renderer fills the rectangle
  UiDrawItem ring = *first;
  ring.image = ring_image_ ? ring_image_.get() : &plain;
  const float scale = ring.pixels_per_unit > 0 ? ring.pixels_per_unit : 1;
  const double phase = engine_.GetTime().Realtime() / kRingPeriod;
  // Runs from 0 to 1 and back over one period: 0 at the start, 1 after 0.6 seconds.
  const float breath = 0.5f - 0.5f * static_cast<float>(std::cos(2 * kPi * phase));
  // The width is set in pixels but the rectangle is in own units, hence the division by scale. At
  // 1000 pixels high and 2 pixels per unit, the plain ring grows by 5 units, which is 10 pixels.
  const float grow = kRingWidth * (ring_image_ ? 1 + kRingBreath * breath : 1) *
                     engine_.GetInput().ScreenSize().y / scale;
  ring.rect.min -= Vector2(grow);
  ring.rect.max += Vector2(grow);
  ring.corners = MapCorners(ring.to_screen, ring.rect);
  ring.bounds = Bounds(ring.corners);
  ring.color = kRingColor;
  // The ring reaches beyond the control, so a scroll view's clip would cut its edge.
  ring.clipped = false;
  if (!ring_image_) {
    items.insert(first, ring);
    return;
  }
  ring.color.a *= 0.75f + 0.25f * breath;
  // Placed after the last item of the control's subtree, so its labels and pictures do not cover
  // the ring.
  auto last = first;
  for (auto it = first; it != items.end(); ++it)
    if (within(*it)) last = it;
  items.insert(last + 1, ring);
}

std::vector<UiDrawItem> UiSystem::DrawList(const Canvas& canvas) const {
  std::vector<UiDrawItem> items;
  if (!canvas.IsActiveAndEnabled() || !canvas.IsRoot()) return items;
  Walk root;
  root.object = &canvas.Object();
  root.canvas = &canvas;
  root.to_screen = canvas.ToScreen();
  root.rect = canvas.RootRect();
  root.groups = EffectiveGroupState(canvas.Object());
  // Visit prunes transparent groups among children only, so the root's own alpha is tested here.
  if (root.groups.alpha > 0) Visit(root, &items, nullptr, {});
  return items;
}

void UiSystem::ForEachDrawItem(const std::function<void(const UiDrawItem&)>& draw) const {
  for (const UiDrawItem& item : DrawList()) draw(item);
}

// Climbs from a hit graphic to its control, so a tap on a label reaches the button around it.
// Whether the control is interactable is not checked here; callers that care must ask.
Selectable* UiSystem::ControlOf(SceneObject& object) {
  for (SceneObject* o = &object; o; o = o->Parent())
    for (Selectable* control : o->GetComponents<Selectable>())
      if (control->Enabled()) return control;
  return nullptr;
}

// >> tap dispatch

void UiSystem::FrameEnd() {
  HandleKeys();
  const PointerState& pointer = engine_.GetInput().Pointer();
  if (pointer.pressed_this_frame) {
    pressed_ = nullptr;
    scroll_ = nullptr;
    dragging_ = false;
    press_position_ = pointer.position;
    const std::vector<UiHit> hits = HitTest(pointer.position);
    // Only the topmost hit counts: a graphic without a control above it blocks the controls
    // beneath.
    if (!hits.empty()) {
      pressed_ = ControlOf(*hits.front().object);
      scroll_ = ScrollViewOf(*hits.front().object);
    }
  }

  PageScrollView* view = scroll_.get();
  if (view && !view->IsActiveAndEnabled()) view = nullptr;
  if (dragging_ && (!view || !view->Dragging())) dragging_ = false;  // the view went away mid-drag
  if (view && (pointer.held || pointer.released_this_frame)) {
    const Vector2 moved = pointer.position - press_position_;
    // Only sideways movement starts a drag, measured in pixels from the press. Below the threshold
    // the press remains a possible tap.
    if (!dragging_ && std::abs(moved.x) >= view->drag_threshold &&
        EffectiveGroupState(view->Object()).interactable) {
      dragging_ = true;
      pressed_ = nullptr;  // a drag is not a tap
      view->BeginDrag();
    }
    if (dragging_ && view->content && view->content->Parent()) {
      // DragBy receives the whole distance since the press, not this frame's step. It is converted
      // to the units of the content's parent, without the map's offset: 100 pixels at a scale of 2
      // are 50 units. Off every canvas, pixels are passed unchanged.
      float units = moved.x;
      if (std::optional<UiPlacement> placed = PlaceOnScreen(*view->content->Parent());
          placed && placed->to_screen.Invertible())
        units = placed->to_screen.Inverse().ApplyVector({moved.x, 0}).x;
      view->DragBy(units);
    }
  }

  if (pointer.released_this_frame) {
    if (dragging_ && view) {
      view->EndDrag();
    } else if (Selectable* pressed = pressed_.get()) {
      // Tested again at the release point, so sliding off the control before letting go cancels
      // the tap.
      const std::vector<UiHit> hits = HitTest(pointer.position);
      if (!hits.empty() && ControlOf(*hits.front().object) == pressed) pressed->Click();
    }
    pressed_ = nullptr;
    scroll_ = nullptr;
    dragging_ = false;
  }
}

// The free functions give an empty result when the engine has no UiSystem.
std::vector<UiHit> HitTest(Engine& engine, Vector2 pixels) {
  UiSystem* ui = engine.FindSystem<UiSystem>();
  return ui ? ui->HitTest(pixels) : std::vector<UiHit>{};
}

Selectable* FocusedControl(Engine& engine) {
  UiSystem* ui = engine.FindSystem<UiSystem>();
  return ui ? ui->Focused() : nullptr;
}

std::vector<UiDrawItem> DrawList(Engine& engine) {
  UiSystem* ui = engine.FindSystem<UiSystem>();
  return ui ? ui->DrawList() : std::vector<UiDrawItem>{};
}

}  // namespace platform::ui
