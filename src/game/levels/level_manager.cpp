#include "game/levels/level_manager.h"

#include "game/levels/level_part.h"
#include "game/levels/level_script.h"
#include "game/levels/parking_script.h"
#include "game/services/event_manager.h"
#include "game/services/progress/application_model.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/tween.h"

namespace skidlane {

SKIDLANE_COMPONENT(LevelManager);

void LevelManager::destroyLevel() {
  if (level) GetEngine().Destroy(level->Object());
  level = nullptr;
  levelParts.clear();
}

bool LevelManager::generateLevelByName(const std::string& levelName) {
  platform::Result<platform::SceneObject*> made =
      GetEngine().Instantiate("Level/" + levelName, &Object());
  ApplicationModel::CurrentParkCnt() = 0;
  // Whether or not it built, the levels left behind go (a level that fails stays cached
  // only while it is the current one).
  releaseLeftLevels(levelName);
  if (!made) {
    load_error_ = "level '" + levelName + "' cannot be loaded: " + made.error();
    platform::Log::Error(load_error_);
    return false;
  }
  LevelScript* script = (*made)->GetComponent<LevelScript>();
  if (!script) {
    load_error_ = "level '" + levelName + "' has no LevelScript on its root";
    platform::Log::Error(load_error_);
    GetEngine().Destroy(**made);
    return false;
  }
  load_error_.clear();
  built_at_ = GetEngine().GetTime().GameTime();
  level = script;
  levelParts = script->GetLevelParts();
  for (LevelPart* part : levelParts)
    ApplicationModel::CurrentParkCnt() += static_cast<int>(part->GetParkingScripts().size());
  return true;
}

void LevelManager::releaseLeftLevels(const std::string& levelName) {
  // The level in play (a retry rebuilds it) and the next one stay; the rest are left behind.
  std::vector<std::string> keep{"Level/" + levelName};
  const std::vector<std::string>& names = ApplicationModel::LevelNameLst();
  if (!names.empty()) {
    const int count = static_cast<int>(names.size());
    const int next = ((ApplicationModel::CurrentLevel() % count + count) % count + 1) % count;
    keep.push_back("Level/" + names[static_cast<std::size_t>(next)]);
  }
  platform::Resources& resources = GetEngine().GetResources();
  resources.ReleaseTemplates("Level/", keep);
  // Cars, trails and screens the last two levels did not load go too: over a long game the
  // cache holds what is in play, not every car ever shown.
  resources.ReleaseIdleTemplates(keep);
  // The next level is parsed on a worker while this one plays, so the frame that builds it
  // only makes its objects (parsing the largest level is most of a frame's budget).
  if (keep.size() > 1) resources.ReadAhead(keep.back());
}

void LevelManager::InitLevel() {
  destroyLevel();
  generateLevelByName(ApplicationModel::GetCurrentLevelName());
  GetTransform().SetLocalPosition({0, 0, 0});
  partIndex = 0;
  partParkIndex = 0;
  ApplicationModel::CurrentParkIndex() = 0;
  EventManager* hub = EventManager::Instance();
  if (hub && hub->OnParkChange.Count() > 0)
    hub->OnParkChange.Raise(0, ApplicationModel::CurrentParkCnt());
}

void LevelManager::ResetLevel() {
  destroyLevel();
  generateLevelByName(ApplicationModel::GetCurrentLevelName());
  partParkIndex = 0;
  int parked_before = 0;
  for (int i = 0; i < partIndex && i < static_cast<int>(levelParts.size()); ++i)
    parked_before += static_cast<int>(levelParts[i]->GetParkingScripts().size());
  ApplicationModel::CurrentParkIndex() = parked_before;
  EventManager* hub = EventManager::Instance();
  if (hub && hub->OnParkChange.Count() > 0)
    hub->OnParkChange.Raise(ApplicationModel::CurrentParkIndex(),
                            ApplicationModel::CurrentParkCnt());
}

bool LevelManager::IsDoublePlayerPart() const {
  if (partIndex < 0 || partIndex >= static_cast<int>(levelParts.size())) return false;
  return levelParts[partIndex]->IsDoublePlayer();
}

bool LevelManager::partComplete(int index) {
  if (index >= static_cast<int>(levelParts.size())) return true;
  const auto& slots = levelParts[index]->GetParkingScripts();
  partParkIndex = 0;
  for (const ParkingScript* slot : slots)
    if (slot->IsParking()) ++partParkIndex;
  return partParkIndex >= static_cast<int>(slots.size());
}

bool LevelManager::HasMorePart() {
  ++partIndex;
  return partIndex < static_cast<int>(levelParts.size());
}

void LevelManager::PartMove(std::function<void()> callback) {
  partParkIndex = 0;
  if (partIndex < 0 || partIndex >= static_cast<int>(levelParts.size())) return;
  partMove(levelParts[partIndex], std::move(callback));
}

void LevelManager::partMove(LevelPart* thisPart, std::function<void()> callback) {
  if (EventManager* hub = EventManager::Instance()) hub->OnWheeTrailParticlesSwitch.Raise(false);
  const float c = GetTransform().Position().z;
  const float g = thisPart->GetTransform().Position().z;
  GetEngine()
      .Tweens()
      .MoveAxis(Object(), platform::Axis::kZ, c - g, 0.8f)
      .SetDelay(0.5f)
      .OnComplete([callback = std::move(callback)] {
        if (EventManager* hub = EventManager::Instance())
          hub->OnWheeTrailParticlesSwitch.Raise(true);
        if (callback) callback();
      });
}

void LevelManager::TryMoveOut() {
  if (level) level->TryBossTruck();
}

}  // namespace skidlane
