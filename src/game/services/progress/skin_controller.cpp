#include "game/services/progress/skin_controller.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/instance.h"

namespace skidlane {

SKIDLANE_COMPONENT(SkinController);

SkinController* SkinController::Instance() {
  return platform::SingleInstance<SkinController>::Get();
}

void SkinController::OnCreate() {
  if (!platform::SingleInstance<SkinController>::Claim(this)) {
    GetEngine().Destroy(Object());
    return;
  }
  GetEngine().KeepAcrossScenes(Object());
}

std::string SkinController::GetTrailSpriteById(int id) const {
  if (trails.empty()) return {};
  // Ids are never negative; one that is shows the first icon rather than reading out of range.
  const int last = static_cast<int>(trails.size()) - 1;
  return trails[std::clamp(id, 0, last)];
}

}  // namespace skidlane
