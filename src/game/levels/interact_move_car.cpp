#include "game/levels/interact_move_car.h"

#include "platform/core/engine.h"
#include "platform/core/tween.h"
#include "platform/physics/physics.h"

namespace skidlane {

SKIDLANE_COMPONENT(InteractMoveCar);

void InteractMoveCar::Fields(platform::FieldSet<InteractMoveCar>& f) {
  f.Field("startPos", &InteractMoveCar::startPos)
      .Field("endPos", &InteractMoveCar::endPos)
      .Field("defaultRotate", &InteractMoveCar::defaultRotate)
      .Field("startTime", &InteractMoveCar::startTime)
      .Field("speed", &InteractMoveCar::speed);
}

std::string InteractMoveCar::CheckFields() const {
  if (!startPos || !endPos) return "startPos and endPos must name the lane's end markers";
  if (speed < 0) return "speed must not be negative";
  return {};
}

void InteractMoveCar::OnCreate() {
  if (speed == 0) speed = 25;
  path = {startPos->GetTransform().LocalPosition(), endPos->GetTransform().LocalPosition()};
}

void InteractMoveCar::onLevelReset() {
  platform::TweenEngine& tweens = GetEngine().Tweens();
  tweens.Kill(&Object());
  GetTransform().SetLocalPosition(startPos->GetTransform().LocalPosition());
  GetTransform().SetLocalEuler(defaultRotate);
  tweens.LocalPath(Object(), path, speed)
      .SetSpeedBased()
      .SetDelay(startTime)
      .SetEase(platform::Ease::kLinear)
      .SetLoops(-1, platform::LoopType::kRestart);
  if (auto* body = Object().GetComponent<platform::Rigidbody>()) body->SetUseGravity(false);
}

void InteractMoveCar::StopMove() {
  if (auto* body = Object().GetComponent<platform::Rigidbody>()) body->SetUseGravity(true);
  GetEngine().Tweens().Kill(&Object());
}

}  // namespace skidlane
