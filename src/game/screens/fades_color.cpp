/*
 * Plays a single flash on the Image of its own object. Activation either starts the flash or only
 * resets the image to transparent, and both routes share the same reset. Play chains two alpha
 * tweens, the second started from the first one's completion, and the last completion deactivates
 * the object.
 */
#include "game/screens/fades_color.h"

#include "platform/core/engine.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"
#include "platform/core/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_tweens.h"

namespace skidlane {

SKIDLANE_COMPONENT(FadesColor);

void FadesColor::Fields(platform::FieldSet<FadesColor>& f) {
  f.Field("playOnAwake", &FadesColor::playOnAwake)
      .Field("delayTime", &FadesColor::delayTime)
      .Field("duration", &FadesColor::duration);
}

std::string FadesColor::CheckFields() const {
  if (!Object().GetComponent<platform::ui::Image>()) return "needs an Image on its own object";
  return {};
}

void FadesColor::takeImage() {
  image = Object().GetComponent<platform::ui::Image>();
  if (image) {
    defaultColor = image->color;
    // Keeps the image's own tint and drops only its alpha, so the flash starts invisible.
    defaultColor.a = 0;
  }
}

void FadesColor::OnCreate() {
  takeImage();
  if (duration == 0) duration = 1;
}

void FadesColor::OnActivate() {
  if (playOnAwake)
    Play(nullptr);
  else
    prepare();
}

void FadesColor::OnDeactivate() {
  if (image) GetEngine().Tweens().Complete(image);
}

void FadesColor::prepare() {
  if (!image) takeImage();
  if (!image) return;
  // A tween still running would write over the colour reset below.
  GetEngine().Tweens().Complete(image);
  image->color = defaultColor;
}

void FadesColor::Play(std::function<void()> callback) {
  prepare();
  if (!Object().ActiveSelf()) Object().SetActive(true);
  if (!image) return;
  // Played before its object was ever on, it has not applied its default yet.
  if (duration == 0) duration = 1;
  platform::TweenEngine& tweens = GetEngine().Tweens();
  platform::ui::Image* flash = image;
  platform::Ref<platform::SceneObject> self(&Object());
  // With a duration of 1 the rise takes 0.2 s and the fall 0.8 s; delayTime comes before both.
  const float fadeOut = duration * 4 / 5;
  platform::ui::TweenAlpha(tweens, *flash, 1, duration / 5)
      .SetDelay(delayTime)
      .OnComplete([&tweens, flash, self, fadeOut, callback = std::move(callback)] {
        // Runs at alpha 1, before the fade-out is created.
        if (callback) callback();
        platform::ui::TweenAlpha(tweens, *flash, 0, fadeOut).OnComplete([self] {
          if (platform::SceneObject* object = self.get()) object->SetActive(false);
        });
      });
}

}  // namespace skidlane
