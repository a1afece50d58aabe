// The home screen, the top bar and the fail screen, driven by the real game.
#include <gtest/gtest.h>

#include "game/gameplay/game_manager.h"
#include "game/gameplay/generate_path.h"
#include "game/levels/level_manager.h"
#include "game/levels/level_script.h"
#include "game/levels/markers.h"
#include "game/screens/game_top_level.h"
#include "game/screens/game_ui_manager.h"
#include "game/screens/level_fail.h"
#include "game/screens/preview_container.h"
#include "game/screens/setting_pop_up_controller.h"
#include "game/services/progress/application_model.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/ui.h"
#include "support/game_harness.h"

using skidlane::ApplicationModel;
using skidlane::GameTopLevel;
using skidlane::GameUIManager;
using testing_support::GameHarness;

namespace {

// Counts by each object's own active flag; the pointers must not be null.
int Visible(const std::vector<platform::SceneObject*>& objects) {
  int n = 0;
  for (auto* o : objects) n += o->ActiveSelf() ? 1 : 0;
  return n;
}

TEST(HomeScreen, HintSweepsTheGreyPathAndStopsOnHide) {
  GameHarness game("Fixture_One");
  auto& grey = game.Game().path->dotGreyLst;
  EXPECT_EQ(Visible(grey), 0);
  game.Run().Seconds(1.1f);  // the hint waits 1 s
  EXPECT_GE(Visible(grey), 20);
  const float first = game.Game().currentScreenPosX;
  game.Run().Seconds(0.2f);
  // The aim position is compared with itself 0.2 s earlier, so the check depends on the direction
  // of the sweep and not on its speed.
  EXPECT_LT(game.Game().currentScreenPosX, first);  // it sweeps left first
  game.Touch(game.XForAngle(0), 2);                 // play starts: the home screen hides
  EXPECT_EQ(Visible(grey), 0);
}

// Counts the dots of the same straight path three times: with an open road, with a wall across it,
// and with that wall turned into a trigger. The path has to be refreshed after each change before
// the dots are counted again.
TEST(HomeScreen, TheHintPathStopsShortOfAnObstacle) {
  GameHarness game("Fixture_One");
  skidlane::GameManager& manager = game.Game();
  manager.FreshGreyPath(0);
  auto& grey = manager.path->dotGreyLst;
  const int open = Visible(grey);
  ASSERT_GE(open, 20);
  // A wall across the road, halfway along the straight shot.
  const platform::Vector3 halfway = manager.path->Object().GetTransform().TransformPoint(
      grey[open / 2]->GetTransform().LocalPosition());
  // The dot's local position was turned into a world position above because the wall is placed in
  // world space.
  platform::SceneObject& wall =
      game.GetEngine().CreateObject("Wall", &manager.levelManager->Object());
  wall.GetTransform().SetPosition({0, 0.5f, halfway.z});
  // The wall is 0.4 deep and centred on the halfway dot, so its near face lies 0.2 before that
  // dot.
  wall.AddComponent<platform::BoxCollider>().SetSize({40, 1, 0.4f});
  wall.AddComponent<skidlane::IntractObjectScript>();
  manager.FreshGreyPath(0);
  const int blocked = Visible(grey);
  // With 20 open dots the wall stands at index 10, so at most the ten dots 0 to 9 may remain.
  EXPECT_LE(blocked, open / 2);
  EXPECT_GT(blocked, 1);
  for (int i = 0; i < blocked; ++i) {
    const float z = manager.path->Object()
                        .GetTransform()
                        .TransformPoint(grey[i]->GetTransform().LocalPosition())
                        .z;
    // Of the distance taken off, 0.2 is half the wall's depth and 0.8 is the room left for the
    // car.
    EXPECT_LT(z, halfway.z - 0.2f - 0.8f) << i;  // the car's front stays clear of the wall
  }
  // A trigger (a slot, a coin) is no obstacle.
  wall.GetComponent<platform::BoxCollider>()->SetTrigger(true);
  // The wall is still in place and only its trigger flag differs, so getting the full count back
  // shows that the flag decides.
  manager.FreshGreyPath(0);
  EXPECT_EQ(Visible(grey), open);
}

TEST(HomeScreen, BuyMarkFollowsTheCoinsFromTheNextShow) {
  GameHarness game("Fixture_One");
  platform::SceneObject* mark = game.GetEngine().FindObject("Warning");
  ASSERT_NE(mark, nullptr);
  EXPECT_FALSE(mark->ActiveSelf());
  // Adding the whole price makes the skin affordable even from a balance of zero.
  ApplicationModel::ObtainCoin(ApplicationModel::GetCurrentSkinCost());
  game.Run().Frames(5);
  EXPECT_FALSE(mark->ActiveSelf());  // not before the next show
  // The home screen has to be left and shown again, since the mark is brought up to date on a show
  // and not when the coins change.
  GameUIManager::Instance()->ShowUI(GameUIManager::UIType::_INGAME);
  game.Run().Seconds(0.3f);
  GameUIManager::Instance()->ShowUI(GameUIManager::UIType::_MENU);
  EXPECT_TRUE(mark->ActiveSelf());
}

class TopBar : public ::testing::Test {
 protected:
  GameHarness game{"Fixture_One"};
  // Must stay declared after the harness: members are initialised in order, and this reference is
  // reached through the manager of the game the harness sets up.
  GameTopLevel& bar = *GameUIManager::Instance()->gameTopLevel;
  int Markers() const {
    int n = 0;
    for (auto* m : bar.parkProgressLst) n += m->ActiveSelf() ? 1 : 0;
    return n;
  }
};

TEST_F(TopBar, LabelAndMarkersFollowTheLevel) {
  EXPECT_EQ(bar.levelText->text, "Level 1");
  EXPECT_EQ(Markers(), 1);  // one slot in the fixture
  bar.onParkChange(0, 9);   // more slots than markers: every marker, none beyond
  EXPECT_EQ(Markers(), static_cast<int>(bar.parkProgressLst.size()));
  bar.onParkChange(9, 9);
  for (auto* marker : bar.parkProgressLst) {
    EXPECT_TRUE(marker->Child(0)->ActiveSelf());
    EXPECT_FALSE(marker->Child(1)->ActiveSelf());
  }
  ApplicationModel::CurrentLevel().Set(9);
  bar.Show();
  EXPECT_EQ(bar.levelText->text, "Level 10");
  ApplicationModel::CurrentLevel().Set(2147483647);  // a saved level at the int limit
  bar.Show();
  EXPECT_EQ(bar.levelText->text, "Level 2147483648");
}

// Pause, then Home: the in-game screen's hide starts the bar's fade-out, and the home screen's
// show in the same moment must win over it.
TEST_F(TopBar, HomeAfterPauseShowsTheLabelAndTheMarkers) {
  game.Touch(540, 3);  // starts the level
  ASSERT_EQ(GameUIManager::Instance()->m_CurrentType, GameUIManager::UIType::_INGAME);
  GameUIManager::Instance()->SettingPopUpInGameShow();
  game.Run().Seconds(0.3f);
  skidlane::SettingPopUpController* pause =
      game.GetEngine().FindComponent<skidlane::SettingPopUpController>(true);
  ASSERT_NE(pause, nullptr);
  pause->OnHomeButtonClick();
  game.Run().Seconds(1.5f);  // past the 0.6 s fade-out
  EXPECT_EQ(GameUIManager::Instance()->m_CurrentType, GameUIManager::UIType::_MENU);
  EXPECT_TRUE(bar.Object().ActiveInHierarchy());
  ASSERT_NE(bar.thisGroup, nullptr);
  EXPECT_FLOAT_EQ(bar.thisGroup->alpha, 1);
  EXPECT_TRUE(bar.levelText->Object().ActiveInHierarchy());
  EXPECT_EQ(bar.levelText->text, "Level 1");
  EXPECT_EQ(Markers(), 1);
}

// A saved level at the int limit builds and plays: the level after it wraps without overflow.
TEST(TopBarAtTheLimit, TheLevelAtTheIntLimitBuildsAndShowsItsNumber) {
  GameHarness game("Fixture_One", {1080, 1920}, 2147483647);
  GameTopLevel& bar = *GameUIManager::Instance()->gameTopLevel;
  EXPECT_EQ(bar.levelText->text, "Level 2147483648");
  ASSERT_NE(game.Game().levelManager->level, nullptr);
}

TEST_F(TopBar, TheMarkersShownSitCentredInTheirRow) {
  const auto x = [&](int i) { return bar.parkProgressLst[i]->GetTransform().LocalPosition().x; };
  const float step = 110;  // the layout's spacing
  // With a step of 110, two markers belong at -55 and 55 and three at -110, 0 and 110. A single
  // marker has no neighbour, so only the middle is checked.
  for (int shown : {1, 2, 3, 6}) {
    SCOPED_TRACE(shown);
    bar.onParkChange(0, shown);
    float sum = 0;
    for (int i = 0; i < shown; ++i) sum += x(i);
    EXPECT_NEAR(sum / shown, 0, 0.01f);  // the row's middle
    for (int i = 1; i < shown; ++i) EXPECT_NEAR(x(i) - x(i - 1), step, 0.01f);
  }
}

TEST_F(TopBar, AnUnchangedPairDrawsNothing) {
  bar.onParkChange(1, 4);
  // Lets the animations of the first call finish, so that a tween found later can only come from a
  // later call.
  game.Run().Seconds(1);
  platform::SceneObject& next = *bar.parkProgressLst[1];
  next.GetTransform().SetLocalScale(platform::Vector3(1));
  bar.onParkChange(1, 4);
  game.Run().Seconds(0.1f);
  EXPECT_EQ(game.GetEngine().Tweens().CountActive(&next), 0);
  // Going from one parked to two changes the marker at index 1, the one that had no tween a moment
  // ago.
  bar.onParkChange(2, 4);
  EXPECT_EQ(game.GetEngine().Tweens().CountActive(bar.parkProgressLst[1]), 1);  // the parked swell
}

TEST(FailScreen, RetryPressedTwiceRestartsOnce) {
  GameHarness game("Fixture_One");
  game.Touch(game.XForAngle(0), 2);
  ASSERT_EQ(game.Shoot(-45).outcome, testing_support::ShotOutcome::kFailed);
  game.Run().Seconds(1.3f);
  auto* fail = game.GetEngine().FindComponent<skidlane::LevelFail>();
  ASSERT_NE(fail, nullptr);
  EXPECT_EQ(fail->retryBtn->GetTransform().LocalScale(),
            platform::Vector3(0));  // pops in after 0.2 s
  game.Run().Seconds(0.7f);
  EXPECT_NEAR(fail->retryBtn->GetTransform().LocalScale().x, 1, 1e-4);
  int retries = 0;
  // A restart is recognised by the manager holding a different level object. Only addresses are
  // compared; nothing is read through the old pointer, whose object may be gone by then.
  platform::SceneObject* level_before = &game.Game().levelManager->level->Object();
  fail->OnRetryBtnClick();
  if (&game.Game().levelManager->level->Object() != level_before) ++retries;
  platform::SceneObject* level_after = &game.Game().levelManager->level->Object();
  // Calls the handler directly, so the guard against a second press has to be in the handler and
  // not in the button's state.
  fail->OnRetryBtnClick();
  if (&game.Game().levelManager->level->Object() != level_after) ++retries;
  EXPECT_EQ(retries, 1);
  EXPECT_EQ(GameUIManager::Instance()->m_CurrentType, GameUIManager::UIType::_INGAME);
}

}  // namespace
