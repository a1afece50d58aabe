// The rectangle of a widget, laid out in its parent's rectangle (canvas units).
//
// Anchors are fractions of the parent's rectangle (0,0 bottom-left, 1,1 top-right). With both
// anchors at one point the widget has `size`; with anchors apart it spans that part of the
// parent plus `size` (so "stretch" with size 0 fills the parent). The pivot (fractions of the
// widget's own rectangle) is the point the anchored position places, and the centre of
// rotation and scale.
//
// The anchored position is the object's Transform local position (x, y): the pivot's offset
// from the anchors' reference point. So every transform tween (MoveLocal, ScaleTo, RotateLocal
// about z) works on widgets unchanged. An object under a canvas without a RectTransform lays
// out as "stretch" with size 0.
//
//   {"type": "RectTransform", "anchor": "top", "pivot": [0.5, 1], "size": [600, 120]}
//   {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 0.25], "size": [0, 0]}
// Anchor presets: center, top, bottom, left, right, top_left, top_right, bottom_left,
// bottom_right, stretch.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/template.h"
#include "platform/ui/ui_geometry.h"

namespace platform::ui {

class RectTransform : public Component {
 public:
  static void Fields(FieldSet<RectTransform>& f);

  Vector2 anchor_min{0.5f, 0.5f};
  Vector2 anchor_max{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 size{100, 100};  // canvas units; with anchors apart, added to the anchored span

  Vector2 AnchoredPosition() const;
  void SetAnchoredPosition(Vector2 position);
  void SetAnchors(Vector2 min, Vector2 max) {
    anchor_min = min;
    anchor_max = max;
  }
  // Corner offsets from the anchors: lower-left and upper-right (canvas units).
  Vector2 OffsetMin() const;
  Vector2 OffsetMax() const;
  void SetOffsetMin(Vector2 offset);
  void SetOffsetMax(Vector2 offset);

  // The laid-out rectangle around the pivot, in own units; needs a canvas above, else it is
  // `size` around the pivot.
  Rect LocalRect() const;
  Vector2 RectSize() const { return LocalRect().Size(); }

  std::string CheckFields() const override;
};

// Named anchor presets; false for an unknown name.
bool AnchorPreset(std::string_view name, Vector2& min, Vector2& max);

}  // namespace platform::ui
