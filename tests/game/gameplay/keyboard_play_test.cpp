// The keys play the game as a finger does: through the same input the desktop feeds from a
// keyboard or a controller, scripted like touches.
#include <gtest/gtest.h>

#include <string>

#include "game/gameplay/game_manager.h"
#include "game/gameplay/generate_path.h"
#include "game/gameplay/player_manager.h"
#include "game/screens/game_ui_manager.h"
#include "game/screens/setting_pop_up_controller.h"
#include "game/services/progress/application_model.h"
#include "platform/core/scene_object.h"
#include "platform/core/touch_script.h"
#include "platform/ui/ui.h"
#include "support/game_harness.h"

using skidlane::ApplicationModel;
using skidlane::GameManager;
using UIType = skidlane::GameUIManager::UIType;
using testing_support::GameHarness;

namespace {

void Play(GameHarness& game, const std::string& script) {
  platform::Result<platform::TouchScript> steps = platform::TouchScript::Parse(script, "keys");
  ASSERT_TRUE(steps) << steps.error();
  game.Run().PlayScript(std::move(*steps));
}

int ShownDots(GameManager& manager) {
  int shown = 0;
  if (manager.path)
    for (platform::SceneObject* dot : manager.path->dotTransLst) shown += dot->ActiveSelf() ? 1 : 0;
  return shown;
}

UIType Screen() {
  return skidlane::GameUIManager::Instance()->m_CurrentType;
}

// The first level of the game, from its home screen to the next level's, with keys only.
TEST(KeyboardPlay, TheKeysPlayTheFirstLevelToTheEndAndOnToTheNext) {
  GameHarness game("");
  game.Run().Frames(2);
  ASSERT_EQ(Screen(), UIType::_MENU);
  Play(game,
       "0.2 key confirm\n"  // starts the level and shows the aim, straight ahead
       "0.5 key right\n"
       "0.6 key right\n"
       "0.7 key right\n"
       "0.9 key left\n"
       "1.0 key left\n"
       "1.1 key left\n"
       "1.3 key confirm\n");  // shoots
  game.Run().Seconds(0.3f);
  GameManager& manager = game.Game();
  EXPECT_EQ(Screen(), UIType::_INGAME);
  EXPECT_FALSE(manager.IsBlockTouch);
  EXPECT_EQ(manager.currentAngle, 0);
  EXPECT_EQ(ShownDots(manager), 20);

  game.Run().Seconds(0.5f);  // three steps right: the preview and the car follow
  EXPECT_NEAR(manager.currentAngle, 15, 1e-3);
  EXPECT_EQ(ShownDots(manager), 20);
  ASSERT_NE(game.Car(), nullptr);
  EXPECT_NEAR(game.Car()->GetTransform().LocalEuler().y, 15, 0.01);

  game.Run().Seconds(0.6f);
  EXPECT_NEAR(manager.currentAngle, 0, 1e-3);
  ASSERT_TRUE(game.Car() && game.Car()->IsDrifting());
  EXPECT_EQ(ShownDots(manager), 0);

  ASSERT_TRUE(game.Run().Until([] { return Screen() == UIType::_LEVELCOMPLETE; }, 900))
      << "screen " << static_cast<int>(Screen());
  EXPECT_EQ(ApplicationModel::CurrentParkIndex(), 1);

  // Enter chooses the first button and presses it; pressing on walks the screens.
  bool next_level = false;
  for (int press = 0; press < 12 && !next_level; ++press) {
    game.GetEngine().GetInput().FeedKey(platform::Key::kConfirm, true);
    game.GetEngine().GetInput().FeedKey(platform::Key::kConfirm, false);
    next_level = game.Run().Until(
        [] { return ApplicationModel::CurrentLevel() == 1 && Screen() == UIType::_MENU; }, 60);
  }
  EXPECT_TRUE(next_level) << "screen " << static_cast<int>(Screen());
}

// Left and right stop at the ends of the aim; the stick sets the angle outright; escape
// puts the aim away; a chosen button keeps the keys; a finger on the screen takes over from the
// keys.
TEST(KeyboardPlay, StepsStopAtTheEndsTheStickSetsTheAimAndEscapePutsItAway) {
  GameHarness game("Fixture_One");
  game.Run().Seconds(1);  // the home screen has faded in
  // On the home screen a button chosen with tab keeps the aim keys from the game.
  const auto press = [&](platform::Key key) {
    game.GetEngine().GetInput().FeedKey(key, true);
    game.GetEngine().GetInput().FeedKey(key, false);
    game.Run().Frames(1);
  };
  press(platform::Key::kNext);
  ASSERT_NE(platform::ui::FocusedControl(game.GetEngine()), nullptr);
  press(platform::Key::kRight);
  EXPECT_EQ(Screen(), UIType::_MENU);
  EXPECT_FALSE(game.Game().isKeyAim);
  press(platform::Key::kBack);  // lets the button go
  EXPECT_EQ(platform::ui::FocusedControl(game.GetEngine()), nullptr);

  std::string script = "0.1 key confirm\n";
  for (int i = 0; i < 12; ++i) script += std::to_string(0.2 + 0.05 * i) + " key left\n";
  script +=
      "0.9 stick 0.5\n"
      "1.1 key back\n"
      "1.3 stick 0\n"
      "1.4 stick -1\n";
  Play(game, script);
  game.Run().Seconds(0.85f);
  GameManager& manager = game.Game();
  EXPECT_NEAR(manager.currentAngle, -45, 1e-3);
  EXPECT_EQ(ShownDots(manager), 30);
  game.Run().Seconds(0.1f);
  EXPECT_NEAR(manager.currentAngle, 22.5f, 1e-3);
  game.Run().Seconds(0.2f);
  EXPECT_FALSE(manager.isKeyAim);
  EXPECT_EQ(ShownDots(manager), 0);
  game.Run().Seconds(0.35f);
  EXPECT_TRUE(manager.isKeyAim);
  EXPECT_NEAR(manager.currentAngle, -45, 1e-3);

  const auto shot = game.Shoot(0);  // the finger aims from where it is, not the keys
  EXPECT_FALSE(manager.isKeyAim);
  EXPECT_EQ(shot.outcome, testing_support::ShotOutcome::kParked);
}

// Escape in a level, with no aim shown, opens the pause (the in-game settings pop-up); escape
// again continues, and aiming comes back a tenth of a second later.
TEST(KeyboardPlay, EscapePausesTheLevelAndEscapeAgainContinues) {
  GameHarness game("Fixture_One");
  game.Run().Seconds(1);
  const auto press = [&](platform::Key key) {
    game.GetEngine().GetInput().FeedKey(key, true);
    game.GetEngine().GetInput().FeedKey(key, false);
    game.Run().Frames(1);
  };
  press(platform::Key::kConfirm);  // starts the level and shows the aim
  game.Run().Seconds(0.5f);
  ASSERT_EQ(Screen(), UIType::_INGAME);
  press(platform::Key::kBack);  // the first escape puts the aim away
  EXPECT_FALSE(game.Game().isKeyAim);
  skidlane::SettingPopUpController* popUp = skidlane::GameUIManager::Instance()->setting;
  ASSERT_NE(popUp, nullptr);
  ASSERT_FALSE(popUp->Object().ActiveInHierarchy());

  press(platform::Key::kBack);
  EXPECT_TRUE(popUp->Object().ActiveInHierarchy());
  EXPECT_TRUE(popUp->ContinueBtn->ActiveInHierarchy());
  EXPECT_TRUE(game.Game().IsBlockTouch);

  game.Run().Seconds(0.5f);
  press(platform::Key::kBack);
  game.Run().Seconds(0.05f);
  EXPECT_TRUE(game.Game().IsBlockTouch);
  game.Run().Seconds(0.1f);
  EXPECT_FALSE(game.Game().IsBlockTouch);
  game.Run().Seconds(0.5f);
  EXPECT_FALSE(popUp->Object().ActiveInHierarchy());
}

}  // namespace
