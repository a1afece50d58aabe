/*
 * Turns anchors, pivots and transforms into places on the screen, and screen pixels back into
 * local positions. PlaceOnScreen finds the root canvas, then goes down from it to the object, with
 * PlaceChild resolving each step against the rectangle of the one above while the maps are
 * multiplied together. The screen functions all start from that result, and nothing is kept
 * between calls, so each call walks the parent chain again.
 */
#include "platform/ui/ui_layout.h"

#include <vector>

#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace platform::ui {
namespace detail {

ChildPlacement PlaceChild(const SceneObject& child, const Rect& parent_rect) {
  Vector2 anchor_min(0), anchor_max(1), pivot(0.5f), size(0);
  if (const RectTransform* rect = child.GetComponent<RectTransform>()) {
    anchor_min = rect->anchor_min;
    anchor_max = rect->anchor_max;
    pivot = rect->pivot;
    size = rect->size;
  }
  const Transform& transform = child.GetTransform();
  const Vector2 parent_size = parent_rect.Size();
  // Anchors are fractions of the parent and `size` is added to the span between them. With a
  // parent from -100 to 100, anchors 0 and 1 and size -20, low is -100, high is 100 and the width
  // is 180. Equal anchors give no span, so `size` is then the whole size.
  const Vector2 low = parent_rect.min + anchor_min * parent_size;
  const Vector2 high = parent_rect.min + anchor_max * parent_size;
  const Vector2 own_size = (high - low) + size;

  ChildPlacement placed;
  placed.anchor_reference = low + (high - low) * pivot;
  // The pivot is the origin of the child's own units: width 180 with pivot 0.5 runs from -90 to
  // 90.
  placed.rect = {-pivot * own_size, (Vector2(1) - pivot) * own_size};
  // Rotation about the screen axis and scale act in the plane; other turns project onto it.
  const glm::mat3 rotation = glm::mat3_cast(transform.LocalRotation());
  const Vector3 scale = transform.LocalScale();
  placed.to_parent.linear =
      glm::mat2(Vector2(rotation[0]) * scale.x, Vector2(rotation[1]) * scale.y);
  placed.to_parent.offset = placed.anchor_reference + Vector2(transform.LocalPosition());
  return placed;
}

const Canvas* RootCanvasOf(const SceneObject& object) {
  const Canvas* root = nullptr;
  // The walk goes on past the first match, so of nested canvases the outermost enabled one wins.
  for (const SceneObject* o = &object; o; o = o->Parent())
    if (const Canvas* canvas = o->GetComponent<Canvas>(); canvas && canvas->Enabled())
      root = canvas;
  return root;
}

}  // namespace detail

std::optional<UiPlacement> PlaceOnScreen(const SceneObject& object) {
  const Canvas* canvas = detail::RootCanvasOf(object);
  if (!canvas) return std::nullopt;
  std::vector<const SceneObject*> chain;  // from the object up to just below the canvas
  // Empty when the object is the canvas itself; the canvas placement is then returned as it
  // stands.
  for (const SceneObject* o = &object; o != &canvas->Object(); o = o->Parent()) chain.push_back(o);

  UiPlacement placed;
  placed.canvas = canvas;
  placed.to_screen = canvas->ToScreen();
  placed.rect = canvas->RootRect();
  placed.parent_to_screen = placed.to_screen;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const detail::ChildPlacement child = detail::PlaceChild(**it, placed.rect);
    // Taken before the child's map is multiplied in, so after the last step it is the map of the
    // direct parent, which SetScreenPosition inverts.
    placed.parent_to_screen = placed.to_screen;
    placed.anchor_reference = child.anchor_reference;
    placed.to_screen = placed.to_screen * child.to_parent;
    placed.rect = child.rect;
  }
  return placed;
}

Vector2 ScreenPosition(const SceneObject& object) {
  if (std::optional<UiPlacement> placed = PlaceOnScreen(object)) return placed->to_screen.offset;
  return Vector2(object.GetTransform().Position());
}

void SetScreenPosition(SceneObject& object, Vector2 pixels) {
  Transform& t = object.GetTransform();
  std::optional<UiPlacement> placed = PlaceOnScreen(object);
  if (!placed) {
    const Vector3 p = t.Position();
    t.SetPosition({pixels.x, pixels.y, p.z});
    return;
  }
  // The canvas's own object has no anchored position here, and a collapsed parent has no inverse;
  // both keep their position.
  if (&placed->canvas->Object() == &object || !placed->parent_to_screen.Invertible()) return;
  const Vector2 in_parent = placed->parent_to_screen.Inverse().Apply(pixels);
  const Vector2 anchored = in_parent - placed->anchor_reference;
  t.SetLocalPosition({anchored.x, anchored.y, t.LocalPosition().z});
}

std::array<Vector2, 4> ScreenCorners(const SceneObject& object) {
  if (std::optional<UiPlacement> placed = PlaceOnScreen(object))
    return MapCorners(placed->to_screen, placed->rect);
  const Vector2 p(object.GetTransform().Position());
  return {p, p, p, p};
}

bool ScreenToLocal(const SceneObject& object, Vector2 pixels, Vector2& local) {
  std::optional<UiPlacement> placed = PlaceOnScreen(object);
  // On false, `local` keeps the value the caller gave it.
  if (!placed || !placed->to_screen.Invertible()) return false;
  local = placed->to_screen.Inverse().Apply(pixels);
  return true;
}

}  // namespace platform::ui
