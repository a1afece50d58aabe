/*
 * Connects widget values to the tween engine. Each function passes the target or its object along
 * with an end value and a duration; those built on To also supply a getter and a setter, while the
 * single-axis ones use MoveLocalAxis.
 */
#include "platform/ui/ui_tweens.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"

namespace platform::ui {

// The tween dies with its target, so the references captured below never dangle.

TweenHandle TweenAlpha(TweenEngine& tweens, Graphic& graphic, float end, float duration) {
  return tweens.To(
      &graphic, [&graphic] { return graphic.color.a; },
      [&graphic](float a) { graphic.color.a = a; }, end, duration);
}

TweenHandle TweenAlpha(TweenEngine& tweens, CanvasGroup& group, float end, float duration) {
  return tweens.To(
      &group, [&group] { return group.alpha; }, [&group](float a) { group.alpha = a; }, end,
      duration);
}

TweenHandle TweenColor(TweenEngine& tweens, Graphic& graphic, Color end, float duration) {
  // Runs on all four channels, so it also writes the alpha that TweenAlpha changes on the same
  // graphic.
  return tweens.To(
      &graphic, [&graphic] { return graphic.color.ToVector(); },
      [&graphic](Vector4 c) { graphic.color = Color::FromVector(c); }, end.ToVector(), duration);
}

TweenHandle TweenFillAmount(TweenEngine& tweens, Image& image, float end, float duration) {
  // Written through SetFillAmount, although the value is read straight from the field.
  return tweens.To(
      &image, [&image] { return image.fill_amount; }, [&image](float f) { image.SetFillAmount(f); },
      end, duration);
}

TweenHandle TweenAnchoredPosition(TweenEngine& tweens, SceneObject& object, Vector2 end,
                                  float duration) {
  Transform& t = object.GetTransform();
  return tweens.To(
      &object, [&t] { return Vector2(t.LocalPosition()); },
      [&t](Vector2 p) {
        // z is read anew at each step, so a change made to it during the tween is kept.
        t.SetLocalPosition({p.x, p.y, t.LocalPosition().z});
      },
      end, duration);
}

TweenHandle TweenAnchoredX(TweenEngine& tweens, SceneObject& object, float end, float duration) {
  // Moves one axis only, so x and y can run side by side with different durations.
  return tweens.MoveLocalAxis(object, Axis::kX, end, duration);
}

TweenHandle TweenAnchoredY(TweenEngine& tweens, SceneObject& object, float end, float duration) {
  return tweens.MoveLocalAxis(object, Axis::kY, end, duration);
}

}  // namespace platform::ui
