/*
 * Runs the timed reveal of a two-button offer. Activation takes the two children and the canvas
 * group, then either plays or resets to the hidden state. Play resets too, then starts a sequence
 * that shows the main button with a looping tween and later pops in the no-thanks button. Pause
 * settles the main button but leaves the sequence running, while Stop ends the sequence and fades
 * the group.
 */
#include "game/screens/breath_video_button_utils.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_action.h"
#include "platform/ui/ui_tweens.h"

namespace skidlane {

SKIDLANE_COMPONENT(BreathVideoButtonUtils);
SKIDLANE_UI_ACTION(BreathVideoButtonUtils, Play);
SKIDLANE_UI_ACTION(BreathVideoButtonUtils, Pause);
SKIDLANE_UI_ACTION(BreathVideoButtonUtils, Stop);

using platform::Ease;
using platform::LoopType;
using platform::SceneObject;
using platform::Transform;
using platform::Vector3;

void BreathVideoButtonUtils::Fields(platform::FieldSet<BreathVideoButtonUtils>& f) {
  f.Field("playOnAwake", &BreathVideoButtonUtils::playOnAwake)
      .Field("awakePlayDelayTime", &BreathVideoButtonUtils::awakePlayDelayTime)
      .Field("noThanksDelayTime", &BreathVideoButtonUtils::noThanksDelayTime)
      .Field("fadeTime", &BreathVideoButtonUtils::fadeTime)
      .Field("showType", &BreathVideoButtonUtils::showType);
}

std::string BreathVideoButtonUtils::CheckFields() const {
  if (Object().ChildCount() < 2)
    return "needs two children: the main button and the no-thanks button";
  if (!Object().GetComponent<platform::ui::CanvasGroup>())
    return "needs a CanvasGroup on its own object";
  return {};
}

void BreathVideoButtonUtils::OnActivate() {
  // Zero counts as unset and is overwritten in the field itself, so a nearly immediate reveal
  // needs a small positive value.
  if (noThanksDelayTime == 0) noThanksDelayTime = 3;
  if (fadeTime == 0) fadeTime = 0.5f;
  SceneObject* main = Object().Child(0);
  SceneObject* noThanks = Object().Child(1);
  // The Ref members are tested before the raw Transform pointers are handed out, since a raw
  // pointer cannot show that its object is gone.
  mainObject_ = main;
  noThanksObject_ = noThanks;
  mainBtnTrans = main ? &main->GetTransform() : nullptr;
  noThanksBtnTrans = noThanks ? &noThanks->GetTransform() : nullptr;
  canvasGroup = Object().GetComponent<platform::ui::CanvasGroup>();
  if (playOnAwake)
    Play(awakePlayDelayTime);
  else
    reset();
}

void BreathVideoButtonUtils::OnDeactivate() {
  reset();
}

Transform* BreathVideoButtonUtils::mainButton() const {
  return mainObject_ ? mainBtnTrans : nullptr;
}

Transform* BreathVideoButtonUtils::noThanksButton() const {
  return noThanksObject_ ? noThanksBtnTrans : nullptr;
}

void BreathVideoButtonUtils::reset() {
  // A sequence left waiting would later show a button that has just been hidden.
  showCoro.Stop();
  platform::TweenEngine& tweens = GetEngine().Tweens();
  if (Transform* main = mainButton()) {
    main->Object().SetActive(false);
    tweens.Kill(&main->Object());
    main->SetLocalScale(Vector3(0));
    // A killed swing leaves the button at whatever angle it had reached, so the tilt is cleared as
    // well as the scale.
    main->SetLocalEuler(Vector3(0));
  }
  if (Transform* noThanks = noThanksButton()) {
    noThanks->Object().SetActive(false);
    tweens.Kill(&noThanks->Object());
    noThanks->SetLocalScale(Vector3(0));
  }
  if (canvasGroup) {
    // Completing a fade from Stop leaves alpha at 0, so alpha is set to 1 after it and not before.
    tweens.Complete(canvasGroup);
    canvasGroup->alpha = 1;
  }
}

void BreathVideoButtonUtils::Play(float delyTime) {
  reset();
  showCoro = StartSequence(showSequence(delyTime));
}

platform::Sequence BreathVideoButtonUtils::showSequence(float delay) {
  platform::TweenEngine& tweens = GetEngine().Tweens();
  if (Transform* main = mainButton()) {
    tweens.Kill(&main->Object());
    main->SetLocalScale(Vector3(0));
  }
  if (Transform* noThanks = noThanksButton()) noThanks->Object().SetActive(false);
  co_await platform::Wait(delay);
  // The button is fetched again after the wait because its object may have been destroyed
  // meanwhile.
  if (Transform* main = mainButton()) {
    main->Object().SetActive(true);
    startAttention();
  }
  // This wait starts when the first one ends: Play(1) with a noThanksDelayTime of 3 shows the
  // no-thanks button after 4 seconds.
  co_await platform::Wait(noThanksDelayTime);
  if (Transform* noThanks = noThanksButton()) {
    noThanks->Object().SetActive(true);
    noThanks->SetLocalScale(Vector3(0));
    tweens.ScaleTo(noThanks->Object(), 1, 0.5f).SetEase(Ease::kOutBack);
  }
}

void BreathVideoButtonUtils::startAttention() {
  Transform* button = mainButton();
  if (!button) return;
  platform::TweenEngine& tweens = GetEngine().Tweens();
  SceneObject& main = button->Object();
  // Each follow-up tween targets the button too, so they die with it and the captures hold.
  if (showType == ShowType::_Breathe) {
    // The loop starts from 0.9 so that it runs between 0.9 and 1.1; started from the initial scale
    // of 0, it would shrink to nothing on each return.
    tweens.ScaleTo(main, 0.9f, 0.15f).OnComplete([&tweens, &main] {
      main.GetTransform().SetLocalScale(Vector3(0.9f));
      tweens.ScaleTo(main, 1.1f, 0.4f).SetLoops(-1, LoopType::kYoyo);
    });
  } else {
    tweens.ScaleTo(main, 1, 0.15f).OnComplete([&tweens, &main] {
      main.GetTransform().SetLocalScale(Vector3(1));
      // Leaning to 15 degrees first gives the loop its starting side, so it swings evenly between
      // 15 and -15.
      tweens.RotateLocal(main, {0, 0, 15}, 0.5f).OnComplete([&tweens, &main] {
        tweens.RotateLocal(main, {0, 0, -15}, 1)
            .SetEase(Ease::kInOutQuad)
            .SetLoops(-1, LoopType::kYoyo);
      });
    });
  }
}

void BreathVideoButtonUtils::Pause() {
  Transform* button = mainButton();
  if (!button) return;
  platform::TweenEngine& tweens = GetEngine().Tweens();
  // The attention loop has no end of its own, so it is killed before the property it was changing
  // is eased back to rest.
  tweens.Kill(&button->Object());
  if (showType == ShowType::_Breathe)
    tweens.ScaleTo(button->Object(), 1, 0.2f);
  else
    tweens.RotateLocal(button->Object(), Vector3(0), 0.2f);
}

void BreathVideoButtonUtils::Stop() {
  showCoro.Stop();
  // Only alpha changes here: the buttons stay active until the next reset hides them and restores
  // the alpha.
  if (canvasGroup) platform::ui::TweenAlpha(GetEngine().Tweens(), *canvasGroup, 0, fadeTime);
}

}  // namespace skidlane
