// Where widgets are on the screen. Pixels have their origin at the bottom-left, y up.
//
//   std::optional<UiPlacement> at = PlaceOnScreen(button);   // empty: not under a canvas
//   Vector2 pivot = ScreenPosition(button);                  // pixels
//   SetScreenPosition(panel, pivot + Vector2(1080, 0));      // moves the anchored position
//
// For objects under no canvas the screen functions fall back to the Transform's scene
// position (x, y).
#pragma once

#include <array>
#include <optional>

#include "platform/core/scene_object.h"
#include "platform/ui/ui_geometry.h"

namespace platform::ui {

class Canvas;

struct UiPlacement {
  const Canvas* canvas = nullptr;  // the root canvas above the object
  Affine2 to_screen;               // own units to pixels
  Rect rect;                       // own rectangle around the pivot, own units
  Affine2 parent_to_screen;        // the parent's units to pixels
  Vector2 anchor_reference{0};     // the anchors' reference point, parent units
};

std::optional<UiPlacement> PlaceOnScreen(const SceneObject& object);

Vector2 ScreenPosition(const SceneObject& object);
void SetScreenPosition(SceneObject& object, Vector2 pixels);
// The rectangle's corners in pixels: bottom-left, top-left, top-right, bottom-right.
std::array<Vector2, 4> ScreenCorners(const SceneObject& object);
// A pixel in the object's own units (around its pivot); false when off every canvas or the
// object is collapsed to no area.
bool ScreenToLocal(const SceneObject& object, Vector2 pixels, Vector2& local);

namespace detail {

// The layout of one child inside its parent's rectangle.
struct ChildPlacement {
  Affine2 to_parent;
  Rect rect;
  Vector2 anchor_reference{0};
};
ChildPlacement PlaceChild(const SceneObject& child, const Rect& parent_rect);
// The root canvas above (or on) an object: the outermost enabled Canvas.
const Canvas* RootCanvasOf(const SceneObject& object);

}  // namespace detail

}  // namespace platform::ui
