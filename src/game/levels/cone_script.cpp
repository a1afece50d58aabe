#include "game/levels/cone_script.h"

#include "platform/core/engine.h"
#include "platform/core/template.h"
#include "platform/core/tween.h"

namespace skidlane {

SKIDLANE_COMPONENT(ConeScript);

void ConeScript::OnCarCrash() {
  if (knocked_) return;
  knocked_ = true;
  platform::SceneObject& cone = Object();
  platform::TweenEngine& tweens = GetEngine().Tweens();
  const platform::Vector3 at = cone.GetTransform().LocalPosition();
  // Cars run along +z, so a hit throws the cone forwards, and off to its own side of the road.
  const float side = at.x < 0 ? -1.0f : 1.0f;
  tweens.RotateLocal(cone, {82, 0, -side * 25}, 0.35f).SetEase(platform::Ease::kOutQuad);
  tweens.LocalJump(cone, at + platform::Vector3(side * 0.4f, 0, 1.1f), 0.35f, 1, 0.4f);
}

}  // namespace skidlane
