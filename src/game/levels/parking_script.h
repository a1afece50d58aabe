#pragma once

#include "game/levels/car_contact.h"
#include "platform/core/component.h"
#include "platform/core/template.h"

namespace skidlane {

class LevelScript;

// A parking slot. Its object carries the trigger collider that the car's slot test uses.
class ParkingScript : public platform::Component {
 public:
  static void Fields(platform::FieldSet<ParkingScript>& f);

  platform::SceneObject* WinEffGo = nullptr;
  platform::SceneObject* WinEffGo1 = nullptr;
  platform::SceneObject* normalEff = nullptr;
  platform::SceneObject* playerParent = nullptr;
  LevelScript* currentLevel = nullptr;  // set on slots whose cars ride the boss truck

  bool IsParking() const { return isParking; }
  void SetIsParking(bool value);
  void ReceivePlayer(LevelCar* thisPlayer);

  std::string CheckFields() const override;

 private:
  bool isParking = false;
};

}  // namespace skidlane
