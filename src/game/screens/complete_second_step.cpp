/*
 * Stages the progress step in order. Init hides the step and resets the meter, the strip and the
 * buttons, and Show then starts the meter and uses the time it returns to delay the fade-in of
 * canvasGroup. The level strip starts only when that fade completes. Whether a car can be bought
 * is asked at Show, and the answer picks the one button that is switched on.
 */
#include "game/screens/complete_second_step.h"

#include "game/screens/game_ui_manager.h"
#include "game/screens/level_progress.h"
#include "game/services/progress/application_model.h"
#include "platform/core/engine.h"
#include "platform/core/handle.h"
#include "platform/core/tween.h"
#include "platform/ui/ui.h"

namespace skidlane {

SKIDLANE_COMPONENT(CompleteSecondStep);

void CompleteSecondStep::Fields(platform::FieldSet<CompleteSecondStep>& f) {
  f.Field("skinGroup", &CompleteSecondStep::skinGroup)
      .Field("canvasGroup", &CompleteSecondStep::canvasGroup)
      .Field("levelProgress", &CompleteSecondStep::levelProgress)
      .Field("nextBtn", &CompleteSecondStep::nextBtn)
      .Field("skinBtn", &CompleteSecondStep::skinBtn)
      .Field("skinWarning", &CompleteSecondStep::skinWarning);
}

std::string CompleteSecondStep::CheckFields() const {
  if (!skinGroup || !canvasGroup || !levelProgress || !nextBtn || !skinBtn || !skinWarning)
    return "skinGroup, canvasGroup, levelProgress, nextBtn, skinBtn and skinWarning must be set";
  // Init sets the group's alpha to 0, which would hide a meter placed beneath it as well.
  if (skinGroup->Object().IsDescendantOf(canvasGroup->Object()))
    return "the meter drops in before the reveal: it cannot sit under canvasGroup";
  return {};
}

void CompleteSecondStep::Init() {
  Object().SetActive(false);
  skinGroup->Init();
  levelProgress->Init();
  canvasGroup->alpha = 0;
  skinBtn->SetActive(false);
  nextBtn->SetActive(false);
  // The warning's shake loops without end, so one left from an earlier Show is ended here.
  GetEngine().Tweens().Kill(skinWarning);
}

void CompleteSecondStep::Show() {
  Object().SetActive(true);
  const float t = skinGroup->Show();
  platform::TweenEngine& tweens = GetEngine().Tweens();
  platform::ui::CanvasGroup* group = canvasGroup;
  group->interactable = false;
  platform::Ref<LevelProgress> strip(levelProgress);
  // If the meter returns 1, the fade starts at 1.8 s and the buttons respond from 2.1 s. The strip
  // is held by a Ref because this tween is tied to the group and not to the strip.
  platform::ui::TweenAlpha(tweens, *group, 1, 0.3f).SetDelay(t + 0.8f).OnComplete([group, strip] {
    group->interactable = true;  // the tween dies with the group
    if (LevelProgress* progress = strip.get()) progress->Show();
  });
  if (ApplicationModel::IsCarCanBuy()) {
    skinBtn->SetActive(true);
    tweens.ShakeRotation(*skinWarning, 2.5f, platform::Vector3(10), 12, 90, true)
        .SetLoops(-1, platform::LoopType::kRestart);
  } else {
    nextBtn->SetActive(true);
  }
}

}  // namespace skidlane
