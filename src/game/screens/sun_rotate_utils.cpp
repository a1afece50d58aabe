#include "game/screens/sun_rotate_utils.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui_action.h"

namespace skidlane {

SKIDLANE_COMPONENT(SunRotateUtils);
SKIDLANE_UI_ACTION(SunRotateUtils, Play);
SKIDLANE_UI_ACTION(SunRotateUtils, Stop);

void SunRotateUtils::Fields(platform::FieldSet<SunRotateUtils>& f) {
  f.Field("playOnAwake", &SunRotateUtils::playOnAwake)
      .Field("oneRevolutionSpend", &SunRotateUtils::oneRevolutionSpend);
}

void SunRotateUtils::OnActivate() {
  if (!playOnAwake) return;
  if (oneRevolutionSpend == 0) oneRevolutionSpend = 5;
  Play();
}

void SunRotateUtils::OnDeactivate() {
  rotation_.Kill();
}

void SunRotateUtils::Play() {
  platform::TweenEngine& tweens = GetEngine().Tweens();
  tweens.Kill(&Object());
  platform::Vector3 angles = GetTransform().LocalEuler();
  angles.z -= 360;  // negative turns are clockwise on screen
  rotation_ =
      tweens.RotateLocal(Object(), angles, oneRevolutionSpend, platform::RotateMode::kBeyond360)
          .SetEase(platform::Ease::kLinear)
          .SetLoops(-1, platform::LoopType::kRestart);
}

void SunRotateUtils::Stop() {
  GetEngine().Tweens().Kill(&Object());
}

}  // namespace skidlane
