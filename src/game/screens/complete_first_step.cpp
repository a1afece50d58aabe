/*
 * Prepares, reveals and fades out the reward step. Init must run first, because it takes the
 * canvas group that Show and Hide use without a test. It leaves the step hidden, with either the
 * bonus group or the plain button switched on. Show and Hide both kill the group's alpha tween
 * before starting their own, so the latest call wins.
 */
#include "game/screens/complete_first_step.h"

#include "game/screens/breath_video_button_utils.h"
#include "platform/core/engine.h"
#include "platform/core/handle.h"
#include "platform/core/tween.h"
#include "platform/ui/ui.h"

namespace skidlane {

SKIDLANE_COMPONENT(CompleteFirstStep);

void CompleteFirstStep::Fields(platform::FieldSet<CompleteFirstStep>& f) {
  f.Field("coinText", &CompleteFirstStep::coinText)
      .Field("normalBtn", &CompleteFirstStep::normalBtn)
      .Field("bonusGroup", &CompleteFirstStep::bonusGroup);
}

std::string CompleteFirstStep::CheckFields() const {
  if (!coinText || !normalBtn || !bonusGroup)
    return "coinText, normalBtn and bonusGroup must be set";
  if (!Object().GetComponent<platform::ui::CanvasGroup>()) return "the step needs a CanvasGroup";
  return {};
}

void CompleteFirstStep::Init(int addCoin, bool isReward) {
  canvasGroup = Object().GetComponent<platform::ui::CanvasGroup>();
  canvasGroup->alpha = 0;
  canvasGroup->interactable = false;
  Object().SetActive(false);
  coinText->SetText("+" + std::to_string(addCoin));
  // Both choices are switched off first, so a repeated Init cannot leave the earlier one showing.
  normalBtn->SetActive(false);
  bonusGroup->Object().SetActive(false);
  if (isReward)
    bonusGroup->Object().SetActive(true);
  else
    normalBtn->SetActive(true);
}

void CompleteFirstStep::Show() {
  Object().SetActive(true);
  platform::TweenEngine& tweens = GetEngine().Tweens();
  tweens.Kill(canvasGroup);
  platform::ui::TweenAlpha(tweens, *canvasGroup, 1, 0.3f).SetDelay(1.5f);
  canvasGroup->interactable = true;
}

void CompleteFirstStep::Hide() {
  // Input stops at once, so the buttons take no clicks during the 0.2 s delay and the 0.5 s fade.
  canvasGroup->interactable = false;
  platform::TweenEngine& tweens = GetEngine().Tweens();
  // A reveal still waiting or running would pull the step back up while it fades.
  tweens.Kill(canvasGroup);
  // The callback holds a Ref, so it does nothing if the step has been destroyed by then.
  platform::Ref<platform::SceneObject> step(&Object());
  platform::ui::TweenAlpha(tweens, *canvasGroup, 0, 0.5f).SetDelay(0.2f).OnComplete([step] {
    if (platform::SceneObject* object = step.get()) object->SetActive(false);
  });
}

}  // namespace skidlane
