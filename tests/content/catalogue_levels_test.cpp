// Every name of the level catalogue is a level that builds and can be played: a missing or
// broken name fails here, not on the home screen.
#include <gtest/gtest.h>

#include <string>

#include "game/levels/level_part.h"
#include "game/levels/level_script.h"
#include "game/levels/parking_script.h"
#include "game/levels/pick_up_object_script.h"
#include "game/levels/scene_look.h"
#include "game/services/progress/application_model.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace {

using skidlane::ApplicationModel;

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.rfind(prefix, 0) == 0;
}

TEST(CatalogueLevels, EveryNameBuildsIntoAPlayableLevelOfItsKind) {
  platform::Engine catalogue_engine;
  const std::vector<std::string> names = ApplicationModel::LevelNameLst();
  ASSERT_EQ(names.size(), 100u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    platform::Engine engine;
    platform::Result<platform::SceneObject*> made = engine.Instantiate("Level/" + name);
    ASSERT_TRUE(made) << made.error();
    const auto* level = (*made)->GetComponent<skidlane::LevelScript>();
    ASSERT_NE(level, nullptr) << "the root carries no LevelScript";
    ASSERT_FALSE(level->GetLevelParts().empty());
    for (const skidlane::LevelPart* part : level->GetLevelParts()) {
      ASSERT_NE(part, nullptr);
      const auto& slots = part->GetParkingScripts();
      EXPECT_FALSE(slots.empty()) << part->Object().Name() << " has no slot";
      if (part->IsDoublePlayer()) {
        EXPECT_EQ(slots.size(), 2u) << part->Object().Name();
      }
      for (const skidlane::ParkingScript* slot : slots) {
        ASSERT_NE(slot, nullptr);
        EXPECT_FALSE(slot->IsParking()) << "a slot starts taken";
      }
    }
    // The kind the catalogue gives each position is the kind the level is built as.
    const bool boss = StartsWith(name, "BossLevel_");
    EXPECT_EQ(level->bossMove != nullptr, boss) << "the boss truck belongs to boss levels only";
    if (StartsWith(name, "Coin_Level_")) {
      EXPECT_FALSE((*made)->GetComponentsInChildren<skidlane::PickUpObjectScript>().empty())
          << "a coin level without coins";
    }
    if (name.find("_5_2pac") != std::string::npos) {
      EXPECT_TRUE(level->GetLevelParts().front()->IsDoublePlayer()) << "a two-car level";
    }
    // Each level paints its scene's sky, sun and land, so a scene never keeps the last one's.
    EXPECT_NE((*made)->GetComponent<skidlane::SceneLook>(), nullptr);
  }
}

}  // namespace
