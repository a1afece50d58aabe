// The widget layer: retained widgets on scene objects, laid out on canvases, hit by taps and
// drawn by the renderer from a draw list. Widgets are data and behaviour only. Everything here
// is in namespace platform::ui, apart from the renderer's names (platform::Image is a pixel
// buffer, platform::ui::Image the widget); layouts name the types without the namespace.
//
// A screen layout is a template under content/ui/ (see platform/core/template.h):
//   {"name": "Home", "components": [{"type": "RectTransform", "anchor": "stretch", "size": [0, 0]},
//                                   {"type": "CanvasGroup"}],
//    "children": [
//      {"name": "Play", "position": [0, 300, 0],
//       "components": [{"type": "RectTransform", "anchor": "bottom", "size": [480, 160]},
//                      {"type": "Image", "sprite": "sprites/button_green"},
//                      {"type": "Button", "on_click": [{"component": "PreviewContainer",
//                                                       "method": "OnSkinBtnClick"}]}],
//       "children": [{"name": "Label", "components": [
//                       {"type": "RectTransform", "anchor": "stretch", "size": [0, 0]},
//                       {"type": "Text", "text": "PLAY", "font_size": 64}]}]}]}
// instantiated under an object carrying a Canvas (and usually a CanvasScaler):
//   engine.Instantiate("ui/Home", canvas_object);
//
// Per frame the UiSystem turns the pointer into taps (press and release on the same control)
// and page drags; HitTest lists what lies under a pixel, DrawList what to draw.
#pragma once

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/page_scroll_view.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/text_outline.h"
#include "platform/ui/toggle.h"
#include "platform/ui/toggle_group.h"
#include "platform/ui/ui_action.h"
#include "platform/ui/ui_geometry.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_tweens.h"
