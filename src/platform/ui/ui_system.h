// The widget layer of one engine: its canvases, the hit test, tap dispatch and the draw list.
// Created by the first Canvas (engine.System<UiSystem>()); it dispatches taps once per frame,
// at the end of the frame, from the engine's pointer state.
//
//   std::vector<UiHit> hits = HitTest(engine, pointer.position);   // topmost first
//   for (const UiDrawItem& item : DrawList(engine)) renderer.Draw(item);
//
// Keys: tab and the arrows choose a control (a ring of the control's own shape shows it),
// confirm presses it, back or a tap lets it go. Keys the game consumed earlier in the frame
// never reach the controls; the game leaves keys alone while a control is chosen.
//
// Hit test: every active, enabled graphic with `raycast_target` whose rectangle holds the
// point, inside every clipping view above it, and under no canvas group that lets touches
// through. Draw order is hierarchy order within a canvas (a parent before its children, later
// siblings on top), canvases by sort order; the hit list is the reverse.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/handle.h"
#include "platform/ui/ui_geometry.h"

namespace platform {
class SceneObject;
}  // namespace platform

namespace platform::ui {

class Canvas;
class Graphic;
class Image;
class Text;
class Selectable;
class PageScrollView;
struct Sprite;

struct UiHit {
  SceneObject* object = nullptr;
  Graphic* graphic = nullptr;
  const Canvas* canvas = nullptr;
};

// One visible image or text, ready to draw.
struct UiDrawItem {
  const SceneObject* object = nullptr;
  const Image* image = nullptr;  // one of image and text is set
  const Text* text = nullptr;
  const Canvas* canvas = nullptr;
  Rect rect;                         // own units around the pivot
  Affine2 to_screen;                 // own units to pixels (rotation and scale included)
  std::array<Vector2, 4> corners{};  // pixels: bottom-left, top-left, top-right, bottom-right
  Rect bounds;                       // pixels, axis-aligned around the corners
  Color color;                       // the graphic's colour, alpha times the canvas groups
  float pixels_per_unit = 1;         // for font sizes
  bool clipped = false;              // draw only inside `clip`
  Rect clip;                         // pixels
};

class UiSystem : public EngineSystem {
 public:
  explicit UiSystem(Engine& engine);
  ~UiSystem() override;

  // Active root canvases, bottom first.
  std::vector<Canvas*> CanvasesInDrawOrder() const;
  std::vector<UiHit> HitTest(Vector2 pixels) const;
  std::vector<UiDrawItem> DrawList() const;
  // One root canvas alone (nothing when it is inactive or not a root).
  std::vector<UiDrawItem> DrawList(const Canvas& canvas) const;
  void ForEachDrawItem(const std::function<void(const UiDrawItem&)>& draw) const;

  // The control a tap on this object would press: the nearest enabled Selectable on it or above.
  static Selectable* ControlOf(SceneObject& object);

  // >> tap dispatch
  void FrameEnd() override;
  Selectable* PressedControl() const { return pressed_.get(); }

  // >> keyboard focus
  // The chosen control, while it is still on screen and can be pressed.
  Selectable* Focused() const;
  void SetFocus(Selectable* control);
  // The ring's picture, stretched around the chosen control and tinted (a rounded outline);
  // without one the ring is a plain rectangle behind the control.
  void SetFocusRingSprite(const Sprite& sprite);
  // Controls a key can choose: visible, interactable and uncovered at their centre, in reading
  // order (rows from the top, then left to right), with their centres in pixels.
  struct FocusTarget {
    Selectable* control = nullptr;
    Vector2 center{0};
  };
  std::vector<FocusTarget> FocusTargets() const;

  // >> canvas side
  void Add(Canvas* canvas);
  void Remove(Canvas* canvas);

 private:
  struct Walk;
  void Visit(const Walk& walk, std::vector<UiDrawItem>* draw, std::vector<UiHit>* hits,
             Vector2 point) const;

  void HandleKeys();
  void AddFocusRing(std::vector<UiDrawItem>& items) const;

  Engine& engine_;
  std::unique_ptr<Image> ring_image_;
  std::vector<Canvas*> canvases_;
  Ref<Selectable> pressed_;
  Ref<Selectable> focused_;
  Ref<PageScrollView> scroll_;
  Vector2 press_position_{0};
  Vector2 last_position_{0};
  bool dragging_ = false;
};

std::vector<UiHit> HitTest(Engine& engine, Vector2 pixels);
// The control chosen with the keys, or nullptr.
Selectable* FocusedControl(Engine& engine);
std::vector<UiDrawItem> DrawList(Engine& engine);

}  // namespace platform::ui
