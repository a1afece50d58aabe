// The skin-progress meter and the new-car page in the real game: three wins give the first
// progress car, and the page grants it or not, then leads home.
#include "game/garage/new_skin_page.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/garage/skin_progress.h"
#include "game/screens/game_ui_manager.h"
#include "game/screens/level_complete.h"
#include "game/services/progress/application_model.h"
#include "platform/analytics/recording_analytics.h"
#include "platform/render/mesh_renderer.h"
#include "platform/services/services.h"
#include "platform/ui/ui.h"
#include "support/game_harness.h"

using skidlane::ApplicationModel;
using skidlane::GameUIManager;
using skidlane::NewSkinPage;
using skidlane::SkinProgress;
using testing_support::GameHarness;
using UIType = GameUIManager::UIType;

namespace {

class NewCarTest : public ::testing::Test {
 protected:
  NewCarTest() { game.AddLevel("Fixture_One", 1); }

  platform::SceneObject& Screen() {
    return game.GetEngine().FindComponent<skidlane::LevelComplete>(true)->Object();
  }
  SkinProgress& Meter() { return *Screen().Find("SecondStep/Meter")->GetComponent<SkinProgress>(); }
  NewSkinPage& Page() { return *static_cast<NewSkinPage*>(GameUIManager::Instance()->newSkinPage); }
  std::string Percent() { return Meter().fillText->text; }
  void Tap(platform::SceneObject& control) {
    game.Run().Tap(platform::ui::Bounds(platform::ui::ScreenCorners(control)).Center());
  }
  // A win collected with the bonus; returns right after the tap.
  void WinAndCollect() {
    ApplicationModel::CurrentLevel().Set(0);
    GameUIManager::Instance()->ShowUI(UIType::_LEVELCOMPLETE);
    game.Run().Seconds(3.6f);
    Tap(*Screen().Find("FirstStep/Bonus/Claim"));
  }
  std::optional<std::string> StoredText(const char* key) {
    return platform::Services::Of(game.GetEngine()).GetStore().GetText(key);
  }
  std::optional<int> Stored(const char* key) {
    return platform::Services::Of(game.GetEngine()).GetStore().GetInt(key);
  }

  GameHarness game{"Fixture_One"};
};

TEST_F(NewCarTest, AFreshPlayerGetsTheFirstCarOnTheThirdWinAndCanDeclineIt) {
  struct Gain {
    const char* before;
    const char* after;
  };
  const Gain gains[] = {{"0%", "40%"}, {"40%", "80%"}, {"80%", "100%"}};
  for (const Gain& gain : gains) {
    SCOPED_TRACE(gain.after);
    WinAndCollect();
    EXPECT_EQ(Percent(), gain.before);
    EXPECT_EQ(Stored("CurrentSkinProgress"), std::stoi(gain.after));  // stored before it moves
    auto& contents = *Screen()
                          .Find("SecondStep/Meter/Ground/Content")
                          ->GetComponent<platform::ui::CanvasGroup>();
    game.Run().Seconds(1.0f);
    EXPECT_FLOAT_EQ(contents.alpha, 0);  // the panel's contents fade in with its picture
    game.Run().Seconds(1.25f);
    EXPECT_EQ(Percent(), gain.before);  // the panel is still dropping
    game.Run().Seconds(0.65f);          // the rise: ten ticks of 0.05 s
    EXPECT_EQ(Percent(), gain.after);
    if (std::string(gain.after) != "100%") {
      EXPECT_FALSE(Page().Object().ActiveSelf());
      GameUIManager::Instance()->ShowUI(UIType::_NONE);
      game.Run().Seconds(0.3f);
    }
  }
  // Full: the page offers a progress car, and the meter empties behind it.
  EXPECT_TRUE(Page().Object().ActiveSelf());
  EXPECT_EQ(Page().orign, "car_reward");
  EXPECT_GE(Page().aimId, 100);
  EXPECT_LE(Page().aimId, 108);
  EXPECT_EQ(ApplicationModel::CurrentSkinProgressAdd(), 20);
  EXPECT_EQ(Stored("CurrentSkinProgress"), 0);
  game.Run().Seconds(0.5f);
  EXPECT_EQ(Percent(), "0%");

  // Declining gives nothing and leads home.
  const int equipped = ApplicationModel::CurrentSkinId();
  game.Run().Seconds(2.5f);  // the no-thanks button has popped in
  Tap(*Page().Object().Find("Buttons/Lose"));
  EXPECT_TRUE(ApplicationModel::SkinProgressGotLst().empty());
  EXPECT_EQ(ApplicationModel::CurrentSkinId(), equipped);
  EXPECT_EQ(GameUIManager::Instance()->m_CurrentType, UIType::_MENU);
  game.Run().Seconds(0.3f);
  EXPECT_FALSE(Page().Object().ActiveSelf());

  // The next win gains 20.
  WinAndCollect();
  game.Run().Seconds(2.9f);
  EXPECT_EQ(Percent(), "20%");
}

TEST_F(NewCarTest, TakingTheCarOwnsAndEquipsItByPageType) {
  struct Case {
    int type;
    const char* orign;
    int first_id;
    const char* owned_key;
    const char* head;
    const char* title;
  };
  const Case cases[] = {
      {0, "car_reward", 100, "SkinProgressGotLst", "sprites/ribbon_orange", "NEW CAR!"},
      {1, "area_reward", 200, "SkinSceneGotLst", "sprites/ribbon_blue", "AREA CLEARED!"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orign);
    platform::Services::Of(game.GetEngine()).AnalyticsRecorder()->Clear();
    GameUIManager::Instance()->NewSkinPageShow(c.type);
    NewSkinPage& page = Page();
    EXPECT_EQ(page.orign, c.orign);
    EXPECT_EQ(page.head->sprite.name, c.head);
    ASSERT_NE(page.headText, nullptr);
    EXPECT_EQ(page.headText->text, c.title);  // the English table's text of the key
    EXPECT_EQ(page.background->color, page.bgColorLst[c.type]);
    EXPECT_GE(page.aimId, c.first_id);
    EXPECT_LE(page.aimId, c.first_id + 8);
    ASSERT_EQ(page.skinRoate->ChildCount(), 1u);  // the offered car's model
    // The picture is the offered car's own icon, drawn from its model.
    const std::string model = ApplicationModel::SkinNameDic().at(page.aimId);
    EXPECT_EQ(page.skinRoate->Child(0)->Name(), model);
    EXPECT_EQ(page.Object().Find("Foguang/Car")->GetComponent<platform::ui::Image>()->sprite.name,
              "sprites/cars/" + model);
    const auto& events = platform::Services::Of(game.GetEngine()).AnalyticsRecorder()->events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "game_newcar_page_show");
    EXPECT_EQ(std::get<std::string>(events[0].attributes->at("orign")), c.orign);

    game.Run().Seconds(1);
    const int aim = page.aimId;
    Tap(*page.Object().Find("Buttons/Get"));
    Tap(*page.Object().Find("Buttons/Get"));  // the page no longer takes taps
    EXPECT_EQ(ApplicationModel::CurrentSkinId(), aim);
    EXPECT_EQ(StoredText(c.owned_key), "[" + std::to_string(aim) + "]");
    EXPECT_EQ(GameUIManager::Instance()->m_CurrentType, UIType::_MENU);
    game.Run().Seconds(0.3f);
  }
}

TEST_F(NewCarTest, TheMeterHidesOnceEveryProgressCarIsOwned) {
  SkinProgress& meter = Meter();
  Screen().Find("SecondStep")->SetActive(true);
  meter.Init();
  EXPECT_FLOAT_EQ(meter.Show(), 2.3f);
  EXPECT_TRUE(meter.Object().ActiveSelf());
  ApplicationModel::SkinProgressGotLst().Set(ApplicationModel::SkinProgressIdLst());
  const int progress = ApplicationModel::CurrentSkinProgress();
  meter.Init();
  EXPECT_FALSE(meter.Object().ActiveSelf());
  meter.Object().SetActive(true);
  EXPECT_FLOAT_EQ(meter.Show(), 0);
  EXPECT_FALSE(meter.Object().ActiveSelf());
  EXPECT_EQ(ApplicationModel::CurrentSkinProgress(), progress);  // no gain while hidden
}

}  // namespace

namespace {

// The page is an overlay loaded after the screens, so it draws over the level-complete screen
// and takes the taps meant for it.
TEST_F(NewCarTest, ThePageDrawsOverTheScreens) {
  WinAndCollect();
  GameUIManager::Instance()->NewSkinPageShow(0);
  game.Run().Seconds(1);
  int last_screen = -1, first_page = -1, index = 0;
  for (const platform::ui::UiDrawItem& item : platform::ui::DrawList(game.GetEngine())) {
    if (item.object->IsDescendantOf(Screen())) last_screen = index;
    if (item.object->IsDescendantOf(Page().Object()) && first_page < 0) first_page = index;
    ++index;
  }
  ASSERT_GE(last_screen, 0);
  EXPECT_GT(first_page, last_screen);
}

}  // namespace
