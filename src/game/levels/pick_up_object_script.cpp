/*
 * Runs a pick-up from hovering to being collected. onLevelReset makes it collectable and starts a
 * short rise and an endless spin. The first PickUp after that plays the sound, reports the coin
 * and replaces those tweens with a chain of jump, fast turn and shrink that ends by hiding the
 * object.
 */
#include "game/levels/pick_up_object_script.h"

#include "game/levels/level_checks.h"
#include "game/levels/level_flow.h"
#include "game/services/audio_manager.h"
#include "platform/core/engine.h"
#include "platform/core/template.h"
#include "platform/core/tween.h"

namespace skidlane {

SKIDLANE_COMPONENT(PickUpObjectScript);

using platform::Ease;
using platform::LoopType;
using platform::RotateMode;

std::string PickUpObjectScript::CheckFields() const {
  // The car collects it from inside this trigger.
  return HasTriggerCollider(Object())
             ? ""
             : "a pick-up needs a trigger BoxCollider (\"is_trigger\": true) on its object";
}

void PickUpObjectScript::onLevelReset() {
  isPicked = false;
  platform::TweenEngine& tweens = GetEngine().Tweens();
  // A collecting chain still running from before the reset would go on to hide the object again.
  tweens.Kill(&Object());
  Object().SetActive(true);
  tweens.MoveLocalAxis(Object(), platform::Axis::kY, 1.2f, 0.3f);
  tweens.Rotate(Object(), {0, 360, 0}, 2, RotateMode::kBeyond360)
      .SetEase(Ease::kLinear)
      .SetLoops(-1, LoopType::kRestart);
}

void PickUpObjectScript::PickUp() {
  // Repeated contacts before the next reset neither count the coin twice nor restart the
  // animation.
  if (isPicked) return;
  isPicked = true;
  if (AudioManager* audio = AudioManager::Instance()) audio->AudioPickUp();
  if (LevelFlow* flow = LevelFlow::Instance()) flow->CoinPicked();
  platform::TweenEngine& tweens = GetEngine().Tweens();
  tweens.Kill(&Object());
  platform::SceneObject& self = Object();
  tweens.LocalJump(self, GetTransform().LocalPosition(), 0.5f, 1, 0.2f)
      .SetDelay(0.05f)
      .OnComplete([&self] {
        platform::TweenEngine& chain = self.GetEngine().Tweens();
        // The turn is added to the current yaw: from 90 it goes to 810, two full turns, and ends
        // at the same heading.
        const float y = self.GetTransform().Euler().y;
        chain.Rotate(self, {0, y + 720, 0}, 0.3f, RotateMode::kBeyond360).OnComplete([&self] {
          self.GetEngine().Tweens().ScaleTo(self, 0, 0.2f).OnComplete([&self] {
            self.SetActive(false);
          });
        });
      });
}

}  // namespace skidlane
