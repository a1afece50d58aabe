/*
 * Shows one map entry as complete, not complete or current through the alpha of its name and the
 * state of its images. Complete and NoComplete take effect at once, while DoComplete and DoCurrent
 * fade in after a delay. DoCurrent starts from whatever alpha the name has, so NoComplete goes
 * before it to dim the name.
 */
#include "game/screens/scene_single.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/tween.h"
#include "platform/ui/ui.h"

namespace skidlane {

SKIDLANE_COMPONENT(SceneSingle);

namespace {
constexpr float kFadeSeconds = 0.5f;
constexpr float kDimAlpha = 0.35f;
}  // namespace

void SceneSingle::Fields(platform::FieldSet<SceneSingle>& f) {
  f.Field("CompleteImageLst", &SceneSingle::CompleteImageLst).Field("name", &SceneSingle::name);
}

std::string SceneSingle::CheckFields() const {
  if (!name) return "name must be set";
  for (const platform::ui::Image* image : CompleteImageLst)
    if (!image) return "CompleteImageLst holds an unset image";
  return {};
}

void SceneSingle::Complete() {
  platform::TweenEngine& tweens = GetEngine().Tweens();
  for (platform::ui::Image* image : CompleteImageLst) {
    // Finishes an earlier fade first, so it cannot overwrite the color set next.
    tweens.Complete(image);
    image->color = {1, 1, 1, 1};
    image->Object().SetActive(true);
  }
  name->color = {1, 1, 1, 1};
}

void SceneSingle::DoComplete(float delayTime, std::function<void()> callback) {
  platform::TweenEngine& tweens = GetEngine().Tweens();
  for (platform::ui::Image* image : CompleteImageLst) {
    tweens.Complete(image);
    image->color = fadeColor;
    image->Object().SetActive(true);
    platform::ui::TweenAlpha(tweens, *image, 1, kFadeSeconds).SetDelay(delayTime);
  }
  // The callback hangs on the name because the name is required, while the image list may be
  // empty. The images share its delay and length, so they are due to finish together.
  platform::ui::TweenAlpha(tweens, *name, 1, kFadeSeconds)
      .SetDelay(delayTime)
      .OnComplete([callback = std::move(callback)] {
        if (callback) callback();
      });
}

void SceneSingle::NoComplete() {
  // Images are hidden rather than dimmed; the name stays readable at reduced alpha.
  for (platform::ui::Image* image : CompleteImageLst) image->Object().SetActive(false);
  name->color = {1, 1, 1, kDimAlpha};
}

void SceneSingle::DoCurrent(float delayTime) {
  platform::ui::TweenAlpha(GetEngine().Tweens(), *name, 1, kFadeSeconds).SetDelay(delayTime);
}

}  // namespace skidlane
