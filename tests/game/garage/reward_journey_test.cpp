// Levels 3 to 10 of a fresh player, played headless with winning shots: two chest rooms, the
// scene map after the boss, the surprise gift taken once and declined once, the level-complete
// screen and the new-car pages between them; then the saved state.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/gameplay/game_manager.h"
#include "game/garage/chest_ui_script.h"
#include "game/garage/jing_xi_pop_up.h"
#include "game/garage/new_skin_page.h"
#include "game/screens/breath_video_button_utils.h"
#include "game/screens/level_complete.h"
#include "game/screens/scene_map.h"
#include "game/services/progress/application_model.h"
#include "platform/store/store.h"
#include "platform/ui/ui.h"
#include "reward_fixture.h"

namespace {

using skidlane::ApplicationModel;
using testing_support::UIType;

class RewardJourney : public testing_support::RewardTest {
 protected:
  platform::Engine& engine = game.GetEngine();

  template <class T>
  T& Find() {
    return *engine.FindComponent<T>(true);
  }
  bool GiftShowing() { return ui.jingXiPopUp->Object().ActiveSelf(); }
  bool PageShowing() { return ui.newSkinPage->Object().ActiveSelf(); }
  // Runs until the flow stops at something that waits for the player.
  void RunToNextStop() {
    const bool stopped = game.Run().Until(
        [&] {
          return GiftShowing() || PageShowing() || ui.m_CurrentType == UIType::_CHEST ||
                 ui.m_CurrentType == UIType::_SCENECHANGE ||
                 ui.m_CurrentType == UIType::_LEVELCOMPLETE || ui.m_CurrentType == UIType::_MENU;
        },
        600);
    ASSERT_TRUE(stopped);
  }
  platform::Vector2 Centre(platform::SceneObject& object) {
    return platform::ui::Bounds(platform::ui::ScreenCorners(object)).Center();
  }

  std::map<std::string, int> seen;  // stops of the flow, counted
};

TEST_F(RewardJourney, FromLevelThreeToTheSecondScene) {
  for (int level = 2; level <= 8; ++level) game.AddLevel("Fixture_One", level);
  game.AddLevel("Fixture_Boss", 9);
  game.AddLevel("Fixture_One", 10);
  game.Game().GameSelect(2);
  bool take_gift = true;

  for (int level = 2; level <= 9; ++level) {
    SCOPED_TRACE("level index " + std::to_string(level));
    ASSERT_EQ(ApplicationModel::CurrentLevel(), level);
    ASSERT_EQ(ui.m_CurrentType, UIType::_MENU);
    game.Run().Seconds(0.5f);          // the last screen has faded out
    game.Touch(game.XForAngle(0), 2);  // play starts
    ASSERT_TRUE(game.WaitForAim());
    ASSERT_EQ(game.Shoot(0).outcome, testing_support::ShotOutcome::kParked);

    // The level is won: the flow goes on by itself until the player is asked.
    game.Run().Until([&] { return ui.m_CurrentType != UIType::_INGAME || GiftShowing(); }, 600);
    if (GiftShowing()) {
      ++seen["gift"];
      game.Run().Seconds(2);  // both buttons are in
      platform::SceneObject& pair = *static_cast<skidlane::JingXiPopUp*>(ui.jingXiPopUp)
                                         ->btnGroup->Object()
                                         .Child(take_gift ? 0 : 1);
      game.Run().Tap(Centre(pair));
      take_gift = !take_gift;
      game.Run().Until([&] { return !GiftShowing(); }, 600);
    }
    RunToNextStop();
    if (ui.m_CurrentType == UIType::_CHEST) {
      ++seen["chest"];
      skidlane::ChestUIScript& room = Find<skidlane::ChestUIScript>();
      game.Run().Seconds(0.7f);
      game.Run().Tap(Centre(room.chestLst[1].chestNormalBtn->Object()));
      for (int chest : {0, 2}) game.Run().Tap(Centre(room.chestLst[chest].chestKeyBtn->Object()));
      game.Run().Until([&] { return ui.m_CurrentType == UIType::_LEVELCOMPLETE; }, 300);
    }
    if (ui.m_CurrentType == UIType::_SCENECHANGE) {
      ++seen["scene map"];
      game.Run().Seconds(1.3f);
      game.Run().Tap(Centre(*Find<skidlane::SceneMap>().Object().FindChild("Next")));
    }
    if (ui.m_CurrentType == UIType::_LEVELCOMPLETE) {
      ++seen["level complete"];
      skidlane::LevelComplete& screen = Find<skidlane::LevelComplete>();
      game.Run().Seconds(2);
      screen.OnNextStepBtnClick();
      game.Run().Seconds(3.5f);  // the meter fills, the progress step fades in
      if (!PageShowing()) screen.OnNextLevelBtnClick();
    }
    if (PageShowing()) {
      ++seen[static_cast<skidlane::NewSkinPage*>(ui.newSkinPage)->orign];
      game.Run().Seconds(0.5f);
      static_cast<skidlane::NewSkinPage*>(ui.newSkinPage)->OnGetBtnClick();
    }
    RunToNextStop();
    ASSERT_EQ(ui.m_CurrentType, UIType::_MENU);
  }

  EXPECT_EQ(seen, (std::map<std::string, int>{{"gift", 2},
                                              {"chest", 2},
                                              {"scene map", 1},
                                              {"level complete", 7},
                                              {"car_reward", 1},
                                              {"area_reward", 1}}));

  // The saved state: every value the journey changed is in the store as the model has it.
  platform::SettingsStore& store = Services().GetStore();
  const auto list = [&](const char* key) {
    return ApplicationModel::ParseListText(store.GetText(key)).value_or(std::vector<int>{-1});
  };
  EXPECT_EQ(ApplicationModel::CurrentLevel(), 10);
  EXPECT_EQ(store.GetInt("CurrentLevel"), 10);
  EXPECT_EQ(list("SkinJingXiGotLst"), (std::vector<int>{304}));  // taken once, declined once
  EXPECT_EQ(list("TrailGotLst").size(), 3u);                     // one trail from each chest room
  EXPECT_EQ(list("TrailGotLst"), ApplicationModel::TrailGotLst());
  EXPECT_EQ(store.GetInt("CurrentTrailId"), ApplicationModel::TrailGotLst().back());
  EXPECT_EQ(list("SkinProgressGotLst").size(), 1u);  // 40, 80, 100, then steps of 20
  EXPECT_EQ(store.GetInt("CurrentSkinProgress"), 80);
  EXPECT_EQ(store.GetInt("CurrentSkinProgressAdd"), 20);
  ASSERT_EQ(list("SkinSceneGotLst").size(), 1u);
  EXPECT_EQ(store.GetInt("CurrentSkinId"), list("SkinSceneGotLst").front());  // the last car taken
  int paid = 0;
  for (const char* source : {"game", "finish_reward", "chest", "surprise_gift"})
    for (int amount : Paid(source)) paid += amount;
  EXPECT_GT(paid, 0);
  EXPECT_EQ(store.GetInt("CurrentCoin"), paid);
  EXPECT_EQ(ApplicationModel::CurrentCoin(), paid);
  EXPECT_EQ(ApplicationModel::JingXiLevel(), 6 + 5);  // declined at level 6: the gap grew to 5
}

}  // namespace
