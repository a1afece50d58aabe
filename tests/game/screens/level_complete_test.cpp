// The level-complete screen in the real game: the coins it draws and credits, its buttons
// pressed by touch, the way on, and a won level played through to the next one.
#include "game/screens/level_complete.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/gameplay/game_manager.h"
#include "game/garage/new_skin_page.h"
#include "game/garage/skin_progress.h"
#include "game/levels/level_manager.h"
#include "game/levels/level_script.h"
#include "game/screens/complete_first_step.h"
#include "game/screens/complete_second_step.h"
#include "game/screens/game_top_level.h"
#include "game/screens/game_ui_manager.h"
#include "game/screens/level_progress.h"
#include "game/screens/parking_complete.h"
#include "game/screens/ui_base.h"
#include "game/services/progress/application_model.h"
#include "platform/analytics/recording_analytics.h"
#include "platform/services/services.h"
#include "platform/ui/ui.h"
#include "support/game_harness.h"

using skidlane::ApplicationModel;
using skidlane::GameUIManager;
using skidlane::LevelComplete;
using testing_support::GameHarness;
using UIType = GameUIManager::UIType;

namespace {

class LevelCompleteTest : public ::testing::Test {
 protected:
  explicit LevelCompleteTest(int level = 0) : game("Fixture_One", {1080, 1920}, level) {}

  LevelComplete& Screen() { return *game.GetEngine().FindComponent<LevelComplete>(true); }
  GameUIManager& Ui() { return *GameUIManager::Instance(); }
  platform::SceneObject& Find(const char* path) { return *Screen().Object().Find(path); }

  // Shows the screen as the game does after a win with `picked` coins picked up.
  void Win(int picked = 0) {
    game.Game().CoinInGame = picked;
    Ui().ShowUI(UIType::_LEVELCOMPLETE);
  }
  void Tap(platform::SceneObject& control) {
    game.Run().Tap(platform::ui::Bounds(platform::ui::ScreenCorners(control)).Center());
  }
  // The "obtain_coin" events as "product_type coin_num".
  std::vector<std::string> Obtained() {
    std::vector<std::string> out;
    for (const auto& event :
         platform::Services::Of(game.GetEngine()).AnalyticsRecorder()->events()) {
      if (event.name != "obtain_coin" || !event.attributes) continue;
      const auto& a = *event.attributes;
      out.push_back(std::get<std::string>(a.at("product_type")) + " " +
                    std::to_string(std::get<std::int32_t>(a.at("coin_num"))));
    }
    return out;
  }
  std::optional<int> Stored(const char* key) {
    return platform::Services::Of(game.GetEngine()).GetStore().GetInt(key);
  }
  std::string Text(const char* path) { return Find(path).GetComponent<platform::ui::Text>()->text; }

  GameHarness game;
};

class CoinLevel : public LevelCompleteTest {
 protected:
  CoinLevel() : LevelCompleteTest(5) {}
};

// On the coin level the pick-ups are the base and count twice; the multiplier is always 5.
TEST_F(CoinLevel, PickUpsCountTwiceAndTheBonusIsFive) {
  struct Case {
    int picked, final_coin;
    const char* shown;
  };
  for (const Case& c : {Case{0, 0, "+0"}, Case{40, 80, "+80"}}) {
    SCOPED_TRACE(c.picked);
    ApplicationModel::CurrentLevel().Set(5);
    Win(c.picked);
    EXPECT_EQ(Screen().baseCoin, c.picked);
    EXPECT_EQ(Screen().coinRatio, 5);
    EXPECT_EQ(Screen().finalCoin, c.final_coin);
    EXPECT_EQ(Text("FirstStep/Reward/Amount"), c.shown);
    EXPECT_EQ(Text("FirstStep/Bonus/Claim/Badge/Ratio"), "X5");
    EXPECT_EQ(ApplicationModel::CurrentLevel(), 6);  // the screen advances the level
    Ui().ShowUI(UIType::_NONE);
    game.Run().Seconds(0.3f);
  }
}

// A normal level draws its base coins, then its multiplier, from the shared random source.
TEST_F(LevelCompleteTest, NormalLevelsDrawBaseThenMultiplierSevenTwoOne) {
  constexpr std::uint32_t kSeed = 1234;
  constexpr int kDraws = 600;
  game.GetEngine().GetRandom().Seed(kSeed);
  platform::Random replay;
  replay.Seed(kSeed);
  const std::vector<int> bases = {50, 60, 70, 80, 90, 100};
  const std::vector<int> ratios = {2, 2, 2, 2, 2, 2, 2, 5, 5, 7};
  std::map<int, int> ratio_count, base_count;
  for (int i = 0; i < kDraws; ++i) {
    ApplicationModel::CurrentLevel().Set(1);
    Win(3);
    const int base = bases[replay.Range(0, 6)];
    const int ratio = ratios[replay.Range(0, 10)];
    ASSERT_EQ(Screen().baseCoin, base) << "draw " << i;
    ASSERT_EQ(Screen().coinRatio, ratio) << "draw " << i;
    ASSERT_EQ(Screen().finalCoin, 3 + base);
    ++ratio_count[ratio];
    ++base_count[base];
    Ui().ShowUI(UIType::_NONE);
    game.Run().Frame();
  }
  EXPECT_NEAR(ratio_count[2] / double(kDraws), 0.7, 0.06);
  EXPECT_NEAR(ratio_count[5] / double(kDraws), 0.2, 0.05);
  EXPECT_NEAR(ratio_count[7] / double(kDraws), 0.1, 0.04);
  EXPECT_EQ(ratio_count.size(), 3u);
  EXPECT_EQ(base_count.size(), bases.size());
}

// Each way to collect credits once and reports it; a second press of anything does nothing.
TEST_F(LevelCompleteTest, EachButtonCreditsOnceByTouch) {
  struct Case {
    const char* button;
    bool plain;  // the plain collect button, shown when there is no multiplier
    bool multiplied;
    const char* product;
  };
  const Case cases[] = {{"FirstStep/Bonus/Claim", false, true, "finish_reward"},
                        {"FirstStep/Bonus/NoThanks", false, false, "game"},
                        {"FirstStep/Collect", true, false, "game"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    ApplicationModel::CurrentLevel().Set(1);
    ApplicationModel::CurrentCoin().Set(0);
    platform::Services::Of(game.GetEngine()).AnalyticsRecorder()->Clear();
    Win(0);
    LevelComplete& screen = Screen();
    if (c.plain) {
      screen.firstStep->Init(screen.finalCoin, false);
      screen.firstStep->Show();
    }
    game.Run().Seconds(3.6f);  // the offer and its no-thanks have popped in
    const int amount = c.multiplied ? screen.finalCoin * screen.coinRatio : screen.finalCoin;
    Tap(Find(c.button));
    EXPECT_EQ(ApplicationModel::CurrentCoin(), amount);
    EXPECT_EQ(Stored("CurrentCoin"), amount);
    EXPECT_EQ(Obtained(),
              std::vector<std::string>{std::string(c.product) + " " + std::to_string(amount)});
    for (const char* again : {c.button, "FirstStep/Bonus/Claim", "FirstStep/Bonus/NoThanks"}) {
      Tap(Find(again));
      game.Run().Seconds(0.1f);
    }
    EXPECT_EQ(ApplicationModel::CurrentCoin(), amount);
    EXPECT_EQ(Obtained().size(), 1u);
    game.Run().Seconds(1);
    EXPECT_FALSE(Find("FirstStep").ActiveSelf());  // faded out
    Ui().ShowUI(UIType::_NONE);
    game.Run().Seconds(0.3f);
  }
}

// The car button replaces the next button only when the coins before this level's award
// already buy a car.
class GarageStandIn : public skidlane::UIBase {
 public:
  void DidInitUI() override {}
  void DidShowUI() override {}
  void DidHideUI() override {}
};

TEST_F(LevelCompleteTest, CarButtonOnlyWhenTheCoinsBeforeTheAwardReachThePrice) {
  // The car button leads to the garage, so it is offered only where there is one.
  auto& garage = game.GetEngine().CreateObject("Garage").AddComponent<GarageStandIn>();
  Ui().RegisterUI(UIType::_SKIN, &garage);
  const int price = ApplicationModel::GetCurrentSkinCost();
  for (int before : {price - 1, price}) {
    SCOPED_TRACE(before);
    ApplicationModel::CurrentLevel().Set(1);
    ApplicationModel::CurrentCoin().Set(before);
    Win(0);
    game.Run().Seconds(3.6f);
    Tap(Find("FirstStep/Bonus/Claim"));
    EXPECT_GE(ApplicationModel::CurrentCoin(), price);  // affordable either way now
    const bool car = before >= price;
    EXPECT_EQ(Find("SecondStep/Reveal/Garage").ActiveSelf(), car);
    EXPECT_EQ(Find("SecondStep/Reveal/Next").ActiveSelf(), !car);
    Ui().ShowUI(UIType::_NONE);
    game.Run().Seconds(0.3f);
  }
}

TEST_F(LevelCompleteTest, AnAffordableCarLeadsToTheGarageWithTheNextLevelSetUp) {
  game.AddLevel("Fixture_One", 2);
  ApplicationModel::CurrentLevel().Set(1);
  ApplicationModel::CurrentCoin().Set(ApplicationModel::GetCurrentSkinCost());
  Win(0);
  // The screen shows the equipped car's own picture.
  EXPECT_EQ(Find("Stage/Car").GetComponent<platform::ui::Image>()->sprite.name,
            "sprites/cars/Skin_1");
  game.Run().Seconds(3.6f);
  Tap(Find("FirstStep/Bonus/Claim"));
  game.Run().Seconds(3.5f);
  ASSERT_TRUE(Find("SecondStep/Reveal/Garage").ActiveSelf());
  EXPECT_FALSE(Find("SecondStep/Reveal/Next").ActiveSelf());
  Tap(Find("SecondStep/Reveal/Garage"));
  game.Run().Seconds(0.3f);
  EXPECT_EQ(Ui().m_CurrentType, UIType::_SKIN);
  EXPECT_EQ(ApplicationModel::CurrentLevel(), 2);
  EXPECT_NE(game.Game().levelManager->level, nullptr);
}

// The progress step fades in after the meter (t + 0.8 s) and its buttons act once.
TEST_F(LevelCompleteTest, NextLevelIsSetUpOnceAfterTheReveal) {
  game.AddLevel("Fixture_One", 1);
  Win(0);
  game.Run().Seconds(3.6f);
  Tap(Find("FirstStep/Bonus/Claim"));
  auto& reveal = *Find("SecondStep/Reveal").GetComponent<platform::ui::CanvasGroup>();
  game.Run().Seconds(3.05f);
  EXPECT_FLOAT_EQ(reveal.alpha, 0);  // 2.3 s of meter, then 0.8 s more
  game.Run().Seconds(0.4f);
  EXPECT_FLOAT_EQ(reveal.alpha, 1);
  EXPECT_TRUE(reveal.interactable);
  // Taps pass the reveal now; a second tap of the same frame's button finds the guard.
  Tap(Find("SecondStep/Reveal/Next"));
  const skidlane::LevelScript* built = game.Game().levelManager->level;
  ASSERT_NE(built, nullptr);
  Screen().OnNextLevelBtnClick();
  EXPECT_EQ(game.Game().levelManager->level, built);  // no second set-up
  EXPECT_EQ(Ui().m_CurrentType, UIType::_MENU);
  EXPECT_TRUE(Screen().isNextClick);
  EXPECT_EQ(ApplicationModel::CurrentLevel(), 1);
}

}  // namespace

namespace {

// The level strip after winning the level at `won` (its index in the scene is won % 10).
TEST_F(LevelCompleteTest, LevelStripMarksDoneNextAndTheSpecialSteps) {
  struct Case {
    int won;
    const char* looks;     // per step: D done, N next, a still ahead
    const char* specials;  // alphas of the icons of steps 3, 5, 7, 9 before the strip shows
    int emphasised;        // the special step that fades in and swells (-1: none)
    const char* scene_icon;
  };
  const Case cases[] = {
      {0, "DNaaaaaaaa", "1 1 1 1", -1, "sprites/scene_0"},
      {3, "DDDDNaaaaa", "0.3 1 1 1", -1, "sprites/scene_0"},
      {4, "DDDDDNaaaa", "0.3 0.3 1 1", 5, "sprites/scene_0"},
      {8, "DDDDDDDDDN", "0.3 0.3 0.3 0.3", 9, "sprites/scene_0"},
      {14, "DDDDDNaaaa", "0.3 0.3 1 1", 5, "sprites/scene_1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.won);
    ApplicationModel::CurrentLevel().Set(c.won);
    ApplicationModel::CurrentSkinProgress().Set(0);  // no new-car page over the screen
    Win(0);
    auto& strip = *Find("SecondStep/Reveal/Strip").GetComponent<skidlane::LevelProgress>();
    std::string looks, specials;
    for (int i = 0; i < 10; ++i) {
      const std::string& look =
          strip.stepGroup->Child(i)->GetComponent<platform::ui::Image>()->sprite.name;
      looks += look.ends_with("done") ? 'D' : look.ends_with("next") ? 'N' : 'a';
    }
    const auto alphas = [&] {
      std::string out;
      for (int step : {3, 5, 7, 9}) {
        const float alpha = strip.stepGroup->Child(step)
                                ->Child(0)
                                ->GetComponent<platform::ui::CanvasGroup>()
                                ->alpha;
        out += (out.empty() ? "" : " ") + std::string(alpha > 0.99f                    ? "1"
                                                      : alpha > 0.29f && alpha < 0.31f ? "0.3"
                                                                                       : "?");
      }
      return out;
    };
    specials = alphas();
    EXPECT_EQ(looks, c.looks);
    EXPECT_EQ(specials, c.specials);
    EXPECT_EQ(strip.Icon->sprite.name, c.scene_icon);

    game.Run().Seconds(3.6f);
    Tap(Find("FirstStep/Bonus/Claim"));
    game.Run().Seconds(3.4f + 0.7f);  // revealed, then the emphasis has run
    for (int step : {3, 5, 7, 9}) {
      SCOPED_TRACE(step);
      platform::SceneObject& icon = *strip.stepGroup->Child(step)->Child(0);
      const float scale = icon.GetTransform().LocalScale().x;
      if (step == c.emphasised) {
        EXPECT_FLOAT_EQ(icon.GetComponent<platform::ui::CanvasGroup>()->alpha, 1);
        EXPECT_NEAR(scale, 1.25f, 1e-4);
      } else {
        EXPECT_NEAR(scale, 1, 1e-4);
      }
    }
    if (c.emphasised < 0) {
      EXPECT_EQ(alphas(), c.specials);  // the chest steps stay as they were
    }
    Ui().ShowUI(UIType::_NONE);
    game.Run().Seconds(0.3f);
  }
}

// A won level played headless: park, collect by touch, press next, and the home screen of the
// next level is up with the level, the coins and the meter saved.
TEST_F(LevelCompleteTest, WinningALevelLeadsToTheNextOneWithEverythingSaved) {
  game.AddLevel("Fixture_One", 1);
  auto& praise = *game.GetEngine().FindComponent<skidlane::ParkingComplete>(true);
  game.Touch(game.XForAngle(0), 2);
  ASSERT_EQ(Ui().m_CurrentType, UIType::_INGAME);
  ASSERT_EQ(game.Shoot(0).outcome, testing_support::ShotOutcome::kParked);
  EXPECT_TRUE(praise.m_SelfShowed);
  const std::string said = praise.completeText->text;
  EXPECT_NE(std::find(praise.textLst.begin(), praise.textLst.end(), said), praise.textLst.end());
  game.Run().Seconds(1.0f);
  EXPECT_FALSE(praise.m_SelfShowed);  // the pop-up lasts 0.9 s and hides itself

  ASSERT_TRUE(game.Run().Until([&] { return Ui().m_CurrentType == UIType::_LEVELCOMPLETE; }, 120));
  EXPECT_EQ(Stored("CurrentLevel"), 1);
  game.Run().Seconds(3.6f);
  const int award = Screen().finalCoin * Screen().coinRatio;
  Tap(Find("FirstStep/Bonus/Claim"));
  game.Run().Seconds(3.5f);
  Tap(Find("SecondStep/Reveal/Next"));

  EXPECT_EQ(Ui().m_CurrentType, UIType::_MENU);
  EXPECT_EQ(ApplicationModel::CurrentLevel(), 1);
  ASSERT_NE(game.Game().levelManager->level, nullptr);
  EXPECT_TRUE(game.Game().levelManager->LoadError().empty());
  EXPECT_EQ(Stored("CurrentLevel"), 1);
  EXPECT_EQ(Stored("CurrentCoin"), award);
  EXPECT_EQ(Stored("CurrentSkinProgress"), 40);
  game.Run().Seconds(1.5f);
  EXPECT_EQ(Text("CoinGroup/Count"), std::to_string(award));  // counted up behind the step
  EXPECT_EQ(GameUIManager::Instance()->gameTopLevel->levelText->text, "Level 2");
}

}  // namespace
