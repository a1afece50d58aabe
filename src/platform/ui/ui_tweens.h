// Tweens of widget values, on the engine's tween system.
//
//   TweenAlpha(engine.Tweens(), group, 1, 0.2f).OnComplete([&] { group.interactable = true; });
//   TweenColor(tweens, image, {1, 0.8f, 0, 1}, 0.3f);
//   TweenFillAmount(tweens, bar, 0.75f, 0.5f);
//   TweenAnchoredPosition(tweens, panel, {0, 120}, 0.4f).SetEase(Ease::kOutBack);
//   tweens.Complete(&image);   // alpha, colour and fill tweens belong to the component
//   tweens.Kill(&panel);       // position tweens belong to the object, like MoveLocal
#pragma once

#include "platform/core/tween.h"
#include "platform/ui/ui_geometry.h"

namespace platform {
class SceneObject;
}  // namespace platform

namespace platform::ui {

class Graphic;
class Image;
class CanvasGroup;

// The alpha of an image or a text (its colour's alpha; the other channels stay).
TweenHandle TweenAlpha(TweenEngine& tweens, Graphic& graphic, float end, float duration);
TweenHandle TweenAlpha(TweenEngine& tweens, CanvasGroup& group, float end, float duration);
TweenHandle TweenColor(TweenEngine& tweens, Graphic& graphic, Color end, float duration);
TweenHandle TweenFillAmount(TweenEngine& tweens, Image& image, float end, float duration);
// The anchored position (the object's local x, y; z stays).
TweenHandle TweenAnchoredPosition(TweenEngine& tweens, SceneObject& object, Vector2 end,
                                  float duration);
TweenHandle TweenAnchoredX(TweenEngine& tweens, SceneObject& object, float end, float duration);
TweenHandle TweenAnchoredY(TweenEngine& tweens, SceneObject& object, float end, float duration);

}  // namespace platform::ui
