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

namespace {

// The same touches as `skidlane --script`: the first tap starts the game, the second aims.
TEST(Play, TouchScriptsPlayTheGameOnAnyScreen) {
  struct Case {
    const char* name;
    platform::Vector2 screen;
    float aim_x;  // fraction of the screen width
    ShotOutcome outcome;
  };
  const Case cases[] = {
      {"straight on a phone", {1080, 1920}, 0.5f, ShotOutcome::kParked},
      {"straight on a small window", {540, 960}, 0.5f, ShotOutcome::kParked},
      {"hard left into the border", {1125, 2436}, 0.2f, ShotOutcome::kFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameHarness game("Fixture_One", c.screen);
    const std::string x = std::to_string(c.aim_x);
    platform::Result<platform::TouchScript> script = platform::TouchScript::Parse(
        "0.1 press 0.5 0.55\n"
        "0.2 release\n"
        "0.5 press 0.5 0.55\n"
        "0.8 move " +
            x +
            " 0.55\n"
            "0.9 release\n",
        c.name);
    ASSERT_TRUE(script) << script.error();
    game.Run().PlayScript(std::move(*script));
    game.Run().Seconds(0.95f);
    ASSERT_TRUE(game.Car() && game.Car()->IsDrifting());
    const bool ended = game.Run().Until(
        [&] {
          return skidlane::ApplicationModel::CurrentParkIndex() > 0 ||
                 (game.Game().hitEff && game.Game().hitEff->ActiveSelf());
        },
        600);
    ASSERT_TRUE(ended);
    EXPECT_EQ(skidlane::ApplicationModel::CurrentParkIndex() > 0,
              c.outcome == ShotOutcome::kParked);
  }
}

}  // namespace
