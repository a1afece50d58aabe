#include "game/levels/intract_cube_move_script.h"

#include "platform/core/engine.h"
#include "platform/core/tween.h"
#include "platform/physics/physics.h"

namespace skidlane {

SKIDLANE_COMPONENT(IntractCubeMoveScript);

void IntractCubeMoveScript::Fields(platform::FieldSet<IntractCubeMoveScript>& f) {
  f.Field("path", &IntractCubeMoveScript::path)
      .Field("defaultRotate", &IntractCubeMoveScript::defaultRotate)
      .Field("speed", &IntractCubeMoveScript::speed);
}

std::string IntractCubeMoveScript::CheckFields() const {
  if (path.size() < 2) return "path needs at least two points";
  if (defaultRotate.size() != path.size()) return "defaultRotate needs one rotation per path point";
  if (speed < 0) return "speed must not be negative";
  return {};
}

void IntractCubeMoveScript::OnCreate() {
  if (speed == 0) speed = 5;
}

void IntractCubeMoveScript::onLevelReset() {
  platform::TweenEngine& tweens = GetEngine().Tweens();
  tweens.Kill(&Object());
  GetTransform().SetLocalPosition(path.back());
  GetTransform().SetLocalEuler(defaultRotate[path.size() - 1]);
  tweens.LocalPath(Object(), path, speed)
      .SetSpeedBased()
      .SetEase(platform::Ease::kLinear)
      .SetLoops(-1, platform::LoopType::kRestart)
      .OnWaypoint([this](int i) {
        if (i >= 0 && i < static_cast<int>(defaultRotate.size()))
          GetTransform().SetLocalEuler(defaultRotate[i]);
      });
  if (auto* body = Object().GetComponent<platform::Rigidbody>()) body->SetUseGravity(false);
}

void IntractCubeMoveScript::StopMove() {
  if (auto* body = Object().GetComponent<platform::Rigidbody>()) body->SetUseGravity(true);
  GetEngine().Tweens().Kill(&Object());
}

}  // namespace skidlane
