#include <gtest/gtest.h>

#include "game/gameplay/game_manager.h"
#include "game/gameplay/player_manager.h"
#include "game/services/progress/application_model.h"
#include "support/game_harness.h"

using testing_support::GameHarness;
using testing_support::ShotOutcome;

namespace {

TEST(Play, StraightShotParksInTheSlotAhead) {
  GameHarness game("Fixture_One");
  game.Touch(game.XForAngle(0), 2);  // the first touch starts the game
  ASSERT_FALSE(game.Game().IsBlockTouch);
  const auto shot = game.Shoot(0);
  EXPECT_EQ(shot.outcome, ShotOutcome::kParked) << "rest " << shot.rest.x << "," << shot.rest.z;
  EXPECT_EQ(skidlane::ApplicationModel::CurrentParkIndex(), 1);
}

}  // namespace
