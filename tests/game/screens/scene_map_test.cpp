// The scene map in the real game: one show's timeline, the last scene, and the way on.
#include "game/screens/scene_map.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/gameplay/game_manager.h"
#include "game/garage/new_skin_page.h"
#include "game/levels/level_manager.h"
#include "game/levels/level_script.h"
#include "game/screens/game_ui_manager.h"
#include "game/screens/scene_single.h"
#include "game/services/progress/application_model.h"
#include "platform/audio/recording_audio.h"
#include "platform/core/scene_object.h"
#include "platform/services/services.h"
#include "platform/ui/ui.h"
#include "support/game_harness.h"

namespace {

using skidlane::ApplicationModel;
using skidlane::GameUIManager;
using skidlane::SceneMap;
using skidlane::SceneSingle;
using UIType = GameUIManager::UIType;

class SceneMapTest : public ::testing::Test {
 protected:
  testing_support::GameHarness game{"Fixture_One"};
  GameUIManager& ui = *GameUIManager::Instance();
  SceneMap& map = *game.GetEngine().FindComponent<SceneMap>(true);

  // Shows the map for the boss level `level`, just won.
  void ShowAfter(int level) {
    ApplicationModel::CurrentLevel().Set(level);
    ui.ShowUI(UIType::_SCENECHANGE);
  }
  SceneSingle& Entry(int i) { return *map.sceneSingles[i]; }
  float NameAlpha(int i) { return Entry(i).name->color.a; }
  bool Finished(int i) {
    for (const auto* image : Entry(i).CompleteImageLst)
      if (!image->Object().ActiveSelf() || image->color.a < 0.999f) return false;
    return true;
  }
  bool MarksHidden(int i) {
    for (const auto* image : Entry(i).CompleteImageLst)
      if (image->Object().ActiveSelf()) return false;
    return true;
  }
  float FrameY() { return map.SceneBorder->GetTransform().LocalPosition().y; }
  platform::Vector2 NextButton() {
    return platform::ui::Bounds(platform::ui::ScreenCorners(*map.Object().FindChild("Next")))
        .Center();
  }
  std::size_t Clicks() {
    return platform::Services::Of(game.GetEngine())
        .AudioRecorder()
        ->PlayTimes("common_click")
        .size();
  }
};

TEST_F(SceneMapTest, AfterTheFirstSceneTheFrameMovesToTheSecond) {
  ShowAfter(9);
  EXPECT_EQ(ApplicationModel::CurrentLevel(), 10);  // advanced as the map is prepared
  EXPECT_EQ(map.currentScene, 0);
  EXPECT_FLOAT_EQ(FrameY(), 0);
  EXPECT_FALSE(map.group->interactable);
  game.Run().Seconds(0.75f);  // 0.2 to 0.7 s: scene 1 finishes
  EXPECT_TRUE(Finished(0));
  EXPECT_FLOAT_EQ(NameAlpha(0), 1);
  EXPECT_FLOAT_EQ(NameAlpha(1), 0.35f);
  EXPECT_FALSE(map.group->interactable);
  game.Run().Seconds(0.4f);  // 1.15 s: the frame is on its way
  EXPECT_LT(FrameY(), 0);
  EXPECT_GT(FrameY(), -300);
  EXPECT_FALSE(map.group->interactable);
  game.Run().Seconds(0.1f);  // 1.25 s: at scene 2, and the button is live
  EXPECT_FLOAT_EQ(FrameY(), -300);
  EXPECT_TRUE(map.group->interactable);
  game.Run().Seconds(0.5f);  // 1.75 s: scene 2's name has lit up
  EXPECT_FLOAT_EQ(NameAlpha(1), 1);
  for (int i = 2; i < static_cast<int>(map.sceneSingles.size()); ++i) {
    EXPECT_FLOAT_EQ(NameAlpha(i), 0.35f) << i;
    EXPECT_TRUE(MarksHidden(i)) << i;
  }
}

TEST_F(SceneMapTest, AfterTheLastSceneTheFrameMovesBelowTheList) {
  ShowAfter(99);
  EXPECT_EQ(ApplicationModel::CurrentLevel(), 100);
  const int last = static_cast<int>(map.sceneSingles.size()) - 1;
  EXPECT_EQ(map.currentScene, last);
  game.Run().Seconds(2);
  for (int i = 0; i <= last; ++i) EXPECT_TRUE(Finished(i)) << i;
  EXPECT_FLOAT_EQ(FrameY(), -300.0f * (last + 1));
  EXPECT_TRUE(map.group->interactable);
}

TEST_F(SceneMapTest, APressInTheFirstSecondsDoesNothing) {
  ShowAfter(19);
  const std::size_t clicks = Clicks();
  for (float wait : {0.1f, 0.25f, 0.45f, 0.25f}) {  // taps from 0.1 to 1.15 s
    game.Run().Seconds(wait);
    game.Run().Tap(NextButton());
  }
  EXPECT_EQ(Clicks(), clicks);
  EXPECT_EQ(ui.m_CurrentType, UIType::_SCENECHANGE);
}

TEST_F(SceneMapTest, WithEverySceneCarOwnedTheButtonLeadsHome) {
  game.AddLevel("Fixture_Boss", 10);
  ApplicationModel::SkinSceneGotLst().Set(ApplicationModel::SkinSceneIdLst());
  ShowAfter(9);
  game.Run().Seconds(1.3f);
  const std::size_t clicks = Clicks();
  game.Run().Tap(NextButton());
  EXPECT_EQ(Clicks(), clicks + 1);
  EXPECT_EQ(ui.m_CurrentType, UIType::_MENU);
  EXPECT_EQ(ApplicationModel::CurrentLevel(), 10);
  ASSERT_NE(game.Game().levelManager->level, nullptr);  // the next level is set up
  EXPECT_EQ(game.Game().levelManager->level->Object().Name(), "Fixture_Boss");
}

TEST_F(SceneMapTest, WhileSceneCarsRemainTheButtonOffersTheNextOne) {
  game.AddLevel("Fixture_Boss", 10);
  ApplicationModel::SkinSceneGotLst().Set({200, 201});
  ShowAfter(9);
  game.Run().Seconds(1.3f);
  game.Run().Tap(NextButton());
  skidlane::NewSkinPage& page = *static_cast<skidlane::NewSkinPage*>(ui.newSkinPage);
  ASSERT_TRUE(page.Object().ActiveSelf());
  EXPECT_EQ(page.orign, "area_reward");
  EXPECT_GE(page.aimId, 202);
  EXPECT_LE(page.aimId, 208);
  EXPECT_FALSE(map.group->interactable);  // one press only
  game.Run().Seconds(0.5f);
  page.OnGetBtnClick();
  EXPECT_EQ(ApplicationModel::SkinSceneGotLst(), (std::vector<int>{200, 201, page.aimId}));
  EXPECT_EQ(ui.m_CurrentType, UIType::_MENU);
  EXPECT_EQ(game.Game().levelManager->level->Object().Name(), "Fixture_Boss");
}

}  // namespace
