#include "game/levels/level_part.h"

#include "game/levels/parking_script.h"

namespace skidlane {

SKIDLANE_COMPONENT(LevelPart);

void LevelPart::Fields(platform::FieldSet<LevelPart>& f) {
  f.Field("isDoublePlayer", &LevelPart::isDoublePlayer)
      .Field("parkingScripts", &LevelPart::parkingScripts);
}

std::string LevelPart::CheckFields() const {
  if (parkingScripts.empty()) return "a part needs at least one slot in parkingScripts";
  if (isDoublePlayer && parkingScripts.size() < 2) return "a two-car part needs two slots";
  for (const ParkingScript* slot : parkingScripts)
    if (!slot) return "parkingScripts has an empty entry";
  return {};
}

}  // namespace skidlane
