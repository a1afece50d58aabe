#include "game/levels/intract_train_script.h"

#include "platform/core/engine.h"
#include "platform/core/tween.h"

namespace skidlane {

SKIDLANE_COMPONENT(IntractTrainScript);

void IntractTrainScript::Fields(platform::FieldSet<IntractTrainScript>& f) {
  f.Field("startPos", &IntractTrainScript::startPos)
      .Field("endPos", &IntractTrainScript::endPos)
      .Field("roateTrain", &IntractTrainScript::roateTrain)
      .Field("startTime", &IntractTrainScript::startTime);
}

std::string IntractTrainScript::CheckFields() const {
  return startPos && endPos ? "" : "startPos and endPos must name the track's end markers";
}

void IntractTrainScript::OnCreate() {
  path = {startPos->GetTransform().LocalPosition(), endPos->GetTransform().LocalPosition()};
}

void IntractTrainScript::onLevelReset() {
  platform::TweenEngine& tweens = GetEngine().Tweens();
  tweens.Kill(&Object());
  GetTransform().SetLocalPosition(startPos->GetTransform().LocalPosition());
  GetTransform().SetLocalEuler(roateTrain);
  tweens.LocalPath(Object(), path, kSpeed)
      .SetSpeedBased()
      .SetDelay(startTime)
      .SetEase(platform::Ease::kLinear)
      .SetLoops(-1, platform::LoopType::kRestart);
}

void IntractTrainScript::StopMove() {
  GetEngine().Tweens().Kill(&Object());
}

}  // namespace skidlane
