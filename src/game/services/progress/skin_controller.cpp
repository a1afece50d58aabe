#include "game/services/progress/skin_controller.h"

#include <algorithm>

#include "game/services/progress/application_model.h"
#include "platform/core/engine.h"
#include "platform/core/instance.h"
#include "platform/core/log.h"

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

platform::SceneObject* SkinController::placeModel(
    platform::SceneObject* parent, const platform::Result<const platform::TemplateNode*>& model) {
  if (!parent) return nullptr;
  platform::Engine& engine = GetEngine();
  for (platform::SceneObject* child : std::vector<platform::SceneObject*>(parent->Children())) {
    engine.Destroy(*child);
    // Gone from the holder now, so callers see only the new model; destroyed at the frame's end.
    child->SetParent(nullptr, false);
    child->SetActive(false);
  }
  if (!model) {
    platform::Log::Error(model.error());
    return nullptr;
  }
  platform::Result<platform::SceneObject*> made =
      engine.Instantiate(**model, parent, (*model)->name);
  if (!made) {
    platform::Log::Error(made.error());
    return nullptr;
  }
  return *made;
}

platform::SceneObject* SkinController::LoadCurrentSkin(platform::SceneObject* parent) {
  return placeModel(parent, ApplicationModel::GetCurrentSkin());
}

platform::SceneObject* SkinController::LoadSkinById(platform::SceneObject* parent, int id) {
  return placeModel(parent, ApplicationModel::GetSkinById(id));
}

std::string SkinController::GetTrailSpriteById(int id) const {
  if (trails.empty()) return {};
  // Ids are never negative; one that is shows the first icon rather than reading out of range.
  const int last = static_cast<int>(trails.size()) - 1;
  return trails[std::clamp(id, 0, last)];
}

}  // namespace skidlane
