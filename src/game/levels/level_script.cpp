#include "game/levels/level_script.h"

#include "game/levels/level_part.h"
#include "game/services/event_manager.h"
#include "platform/anim/animator.h"
#include "platform/physics/physics.h"

namespace skidlane {

SKIDLANE_COMPONENT(LevelScript);

void LevelScript::Fields(platform::FieldSet<LevelScript>& f) {
  f.Field("levelParts", &LevelScript::levelParts).Field("bossMove", &LevelScript::bossMove);
}

std::string LevelScript::CheckFields() const {
  if (levelParts.empty()) return "a level needs at least one part in levelParts";
  for (const LevelPart* part : levelParts)
    if (!part) return "levelParts has an empty entry";
  if (bossMove && !bossMove->HasState("WinMove"))
    return "the boss truck's animator has no \"WinMove\" state";
  return {};
}

void LevelScript::AddPlayer(LevelCar* thisPlayer) {
  if (!playerLst) playerLst = std::make_unique<std::vector<LevelCar*>>();
  playerLst->push_back(thisPlayer);
}

void LevelScript::TryBossTruck() {
  if (!bossMove) return;
  if (playerLst) {
    for (LevelCar* player : *playerLst) {
      if (auto* body = player->Object().GetComponent<platform::Rigidbody>())
        body->SetKinematic(true);
      if (auto* collider = player->Object().GetComponent<platform::BoxCollider>())
        collider->SetEnabled(false);
    }
  }
  if (EventManager* hub = EventManager::Instance()) hub->OnWheeTrailParticlesSwitch.Raise(false);
  bossMove->Play("WinMove");
}

}  // namespace skidlane
