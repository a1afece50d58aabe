#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/template.h"

namespace skidlane {

class ParkingScript;

// One part of a level: its slots, and whether it is played with two cars.
class LevelPart : public platform::Component {
 public:
  static void Fields(platform::FieldSet<LevelPart>& f);

  bool isDoublePlayer = false;
  std::vector<ParkingScript*> parkingScripts;

  const std::vector<ParkingScript*>& GetParkingScripts() const { return parkingScripts; }
  bool IsDoublePlayer() const { return isDoublePlayer; }

  std::string CheckFields() const override;
};

}  // namespace skidlane
