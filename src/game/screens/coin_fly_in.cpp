/*
 * Moves a coin burst from its local origin to a coin counter and starts the matching sound. Fly
 * first prepares the burst as resetAtFly says, then shows it, plays the optional animator state
 * and starts the delayed move. With _None it leaves from wherever it stands, so Reset has to be
 * called beforehand.
 */
#include "game/screens/coin_fly_in.h"

#include "game/services/audio_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/tween.h"

namespace skidlane {

SKIDLANE_COMPONENT(CoinFlyIn);

void CoinFlyIn::Fields(platform::FieldSet<CoinFlyIn>& f) {
  f.Field("target", &CoinFlyIn::target)
      .Field("offsetX", &CoinFlyIn::offsetX)
      .Field("delay", &CoinFlyIn::delay)
      .Field("duration", &CoinFlyIn::duration)
      .Field("soundDuration", &CoinFlyIn::soundDuration)
      .Field("soundDelay", &CoinFlyIn::soundDelay)
      .Field("resetAtFly", &CoinFlyIn::resetAtFly)
      .Field("burstState", &CoinFlyIn::burstState);
}

std::string CoinFlyIn::CheckFields() const {
  if (!target) return "target (the coin counter to fly to) must be set";
  if (!burstState.empty()) {
    const auto* animator = Object().GetComponent<platform::Animator>();
    if (!animator || !animator->HasState(burstState))
      return "burstState '" + burstState + "' needs an Animator with that state on the burst";
  }
  return {};
}

void CoinFlyIn::Reset() {
  platform::SceneObject& burst = Object();
  // A flight left running would carry the burst away from the origin again.
  GetEngine().Tweens().Kill(&burst);
  burst.GetTransform().SetLocalPosition(platform::Vector3(0));
  burst.SetActive(false);
}

platform::Vector3 CoinFlyIn::Destination() const {
  const platform::Vector3 at =
      target ? target->GetTransform().LocalPosition() : platform::Vector3(0);
  // A target at (300, 40, 0) with an offsetX of 80 gives (380, 40, 0).
  return at + platform::Vector3(offsetX, 0, 0);
}

void CoinFlyIn::Fly(int soundAmount) {
  platform::SceneObject& burst = Object();
  platform::TweenEngine& tweens = GetEngine().Tweens();
  if (resetAtFly != ResetMode::_None) {
    burst.SetActive(false);
    // Completing puts the burst at the end of its old flight, so the position is zeroed after this
    // step.
    if (resetAtFly == ResetMode::_HideCompleteReset) tweens.Complete(&burst);
    burst.GetTransform().SetLocalPosition(platform::Vector3(0));
  }
  burst.SetActive(true);
  if (!burstState.empty())
    if (auto* animator = burst.GetComponent<platform::Animator>()) animator->Play(burstState);
  // With the default values the burst waits in view for 0.2 s and lands 1.2 s after the call.
  tweens.MoveLocal(burst, Destination(), duration).SetDelay(delay);
  if (AudioManager* audio = AudioManager::Instance())
    audio->AudioCoinFly(soundAmount, soundDuration, soundDelay);
}

}  // namespace skidlane
