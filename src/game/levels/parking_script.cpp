/*
 * Holds the state of one parking slot. Marking it parked swaps the normal effect for the two win
 * effects, and a received car is reparented and then, on slots that have a level set, added to
 * that level's players.
 */
#include "game/levels/parking_script.h"

#include "game/levels/level_checks.h"
#include "game/levels/level_script.h"
#include "platform/core/scene_object.h"

namespace skidlane {

SKIDLANE_COMPONENT(ParkingScript);

void ParkingScript::Fields(platform::FieldSet<ParkingScript>& f) {
  f.Field("WinEffGo", &ParkingScript::WinEffGo)
      .Field("WinEffGo1", &ParkingScript::WinEffGo1)
      .Field("normalEff", &ParkingScript::normalEff)
      .Field("playerParent", &ParkingScript::playerParent)
      .Field("currentLevel", &ParkingScript::currentLevel);
}

std::string ParkingScript::CheckFields() const {
  if (!playerParent) return "playerParent must name the holder that receives the parked car";
  // The car's slot test runs only inside this object's own trigger.
  if (!HasTriggerCollider(Object()))
    return "a slot needs a trigger BoxCollider (\"is_trigger\": true) on its object";
  return {};
}

void ParkingScript::SetIsParking(bool value) {
  isParking = value;
  // The effects may be left unset: CheckFields does not ask for them, so each is tested on its
  // own.
  if (normalEff) normalEff->SetActive(!value);
  if (WinEffGo) WinEffGo->SetActive(value);
  if (WinEffGo1) WinEffGo1->SetActive(value);
}

void ParkingScript::ReceivePlayer(LevelCar* thisPlayer) {
  if (!thisPlayer) return;
  // Without a playerParent the car becomes a child of the slot's own object.
  thisPlayer->Object().SetParent(playerParent ? playerParent : &Object(), true);
  if (currentLevel) currentLevel->AddPlayer(thisPlayer);
}

}  // namespace skidlane
