/*
 * Spins a wheel while its object is active and the garage is open; GameManager's InSkinPage is
 * read at activation, so it must be set before the car appears.
 */
#include "game/garage/skin_wheel_rotate.h"

#include "game/gameplay/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/tween.h"

namespace skidlane {

SKIDLANE_COMPONENT(SkinWheelRotate);

void SkinWheelRotate::OnActivate() {
  GetEngine().Tweens().Kill(&Object());
  GetTransform().SetLocalEuler({0, 0, 0});
  GameManager* game = GameManager::Instance();
  wheelRotateIdle(game && game->InSkinPage);
}

void SkinWheelRotate::OnDeactivate() {
  GetEngine().Tweens().Kill(&Object());
}

void SkinWheelRotate::wheelRotateIdle(bool open) {
  platform::TweenEngine& tweens = GetEngine().Tweens();
  tweens.Kill(&Object());
  if (!open) {
    GetTransform().SetLocalEuler({0, 0, 0});
    return;
  }
  const float y = GetTransform().LocalEuler().y;
  // After activation y is 0, giving a full 360 degree turn about x, so each restart joins the last
  // without a jump.
  tweens.RotateLocal(Object(), {360 - y, 0, 0}, 0.01f, platform::RotateMode::kBeyond360)
      .SetEase(platform::Ease::kLinear)
      .SetLoops(-1, platform::LoopType::kRestart);
}

}  // namespace skidlane
