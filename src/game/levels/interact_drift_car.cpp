#include "game/levels/interact_drift_car.h"

#include "platform/core/engine.h"
#include "platform/core/tween.h"

namespace skidlane {

SKIDLANE_COMPONENT(InteractDriftCar);

void InteractDriftCar::Fields(platform::FieldSet<InteractDriftCar>& f) {
  f.Field("driftPoint", &InteractDriftCar::driftPoint)
      .Field("duration", &InteractDriftCar::duration);
}

std::string InteractDriftCar::CheckFields() const {
  if (!driftPoint) return "driftPoint must name the pivot that carries the car";
  if (duration < 0) return "duration must not be negative";
  return {};
}

void InteractDriftCar::OnCreate() {
  if (duration == 0) duration = 0.5f;
}

void InteractDriftCar::onLevelReset() {
  platform::TweenEngine& tweens = GetEngine().Tweens();
  tweens.Kill(driftPoint);
  driftPoint->GetTransform().SetLocalEuler({0, 0, 0});
  tweens.RotateLocal(*driftPoint, {0, 360, 0}, duration, platform::RotateMode::kBeyond360)
      .SetEase(platform::Ease::kLinear)
      .SetLoops(-1, platform::LoopType::kRestart);
}

void InteractDriftCar::OnCarCrash() {
  if (driftPoint) GetEngine().Tweens().Kill(driftPoint);
}

void InteractDriftCar::StopMove() {
  GetEngine().Tweens().Kill(driftPoint);
}

}  // namespace skidlane
