#pragma once

#include <memory>
#include <vector>

#include "game/levels/car_contact.h"
#include "platform/core/component.h"
#include "platform/core/template.h"

namespace platform {
class Animator;
}

namespace skidlane {

class LevelPart;

// The root of a level: its parts in play order, and the boss truck when it has one.
class LevelScript : public platform::Component {
 public:
  static void Fields(platform::FieldSet<LevelScript>& f);

  std::vector<LevelPart*> levelParts;
  platform::Animator* bossMove = nullptr;
  std::unique_ptr<std::vector<LevelCar*>> playerLst;  // created on first use

  const std::vector<LevelPart*>& GetLevelParts() const { return levelParts; }
  void AddPlayer(LevelCar* thisPlayer);
  void TryBossTruck();

  std::string CheckFields() const override;
};

}  // namespace skidlane
