// The root of a widget tree: it covers the whole screen, and its units are pixels divided by
// the scale factor of its CanvasScaler (1 without one). Its own rectangle is centred on the
// screen; children lay out in it. Canvases draw in `sort_order` (higher on top), then in
// hierarchy order. A Canvas under another canvas is laid out as a plain widget.
//
//   {"name": "GameUI", "components": [{"type": "Canvas", "sort_order": 0},
//                                     {"type": "CanvasScaler", "match": 0}], "children": [...]}
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/template.h"
#include "platform/ui/ui_geometry.h"

namespace platform::ui {

class Canvas : public Component {
 public:
  static void Fields(FieldSet<Canvas>& f);

  int sort_order = 0;

  // Pixels per canvas unit.
  float ScaleFactor() const;
  Vector2 ScreenSize() const;
  // The canvas's rectangle in its units, around its centre.
  Rect RootRect() const;
  // Canvas units to pixels.
  Affine2 ToScreen() const;
  // No enabled canvas above it.
  bool IsRoot() const;

  void OnActivate() override;
  void OnDeactivate() override;
};

}  // namespace platform::ui
