/*
 * Maps canvas units to screen pixels for a widget tree and keeps each canvas registered with the
 * UI system while it is active.
 */
#include "platform/ui/canvas.h"

#include "platform/core/engine.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/ui_system.h"

namespace platform::ui {

SKIDLANE_COMPONENT(Canvas);

void Canvas::Fields(FieldSet<Canvas>& f) {
  f.Field("sort_order", &Canvas::sort_order);
}

Vector2 Canvas::ScreenSize() const {
  return GetEngine().GetInput().ScreenSize();
}

float Canvas::ScaleFactor() const {
  const CanvasScaler* scaler = Object().GetComponent<CanvasScaler>();
  if (!scaler || !scaler->Enabled()) return 1;
  return scaler->ScaleFactor(ScreenSize());
}

Rect Canvas::RootRect() const {
  // A 1080 x 1920 screen at scale 2 gives half = (270, 480), a rectangle of 540 x 960 units.
  const Vector2 half = ScreenSize() / ScaleFactor() * 0.5f;
  return {-half, half};
}

Affine2 Canvas::ToScreen() const {
  return Affine2::Translation(ScreenSize() * 0.5f) * Affine2::Scaling(ScaleFactor());
}

bool Canvas::IsRoot() const {
  // The walk continues past a disabled canvas, so an enabled one higher up still makes this one
  // nested.
  for (const SceneObject* o = Object().Parent(); o; o = o->Parent())
    if (const Canvas* above = o->GetComponent<Canvas>(); above && above->Enabled()) return false;
  return true;
}

void Canvas::OnActivate() {
  GetEngine().System<UiSystem>().Add(this);
}

void Canvas::OnDeactivate() {
  if (UiSystem* ui = GetEngine().FindSystem<UiSystem>()) ui->Remove(this);
}

}  // namespace platform::ui
