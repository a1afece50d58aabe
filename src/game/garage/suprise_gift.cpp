/*
 * Drives the gift box through opening: SetIsOpened sets the animator flag and starts a timed
 * sequence, which ends with the callback and the box switched off.
 */
#include "game/garage/suprise_gift.h"

#include "platform/anim/animator.h"
#include "platform/core/scene_object.h"

namespace skidlane {

SKIDLANE_COMPONENT(SupriseGift);

void SupriseGift::Fields(platform::FieldSet<SupriseGift>& f) {
  f.Field("giftAnimator", &SupriseGift::giftAnimator);
}

std::string SupriseGift::CheckFields() const {
  if (!giftAnimator) return "giftAnimator must be set";
  return {};
}

void SupriseGift::OnActivate() {
  // A box shown again starts closed, with no pending callback.
  SetIsOpened(false);
}

void SupriseGift::SetIsOpened(bool value) {
  isOpened = value;
  if (giftAnimator) giftAnimator->SetBool("isOpened", value);
  if (value) {
    // Opening twice restarts the wait, so the callback runs once.
    openCoro.Stop();
    openCoro = StartSequence(AnimationOpenEnd());
  } else {
    openCoro.Stop();
  }
}

platform::Sequence SupriseGift::AnimationOpenEnd() {
  co_await platform::Wait(kOpenSeconds);
  if (clickCallback) clickCallback();
  Object().SetActive(false);
}

}  // namespace skidlane
