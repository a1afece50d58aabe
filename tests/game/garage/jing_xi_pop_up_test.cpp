// The surprise gift in the real game: when it is offered, what the prize is, and the spacing.
#include "game/garage/jing_xi_pop_up.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/garage/suprise_gift.h"
#include "game/screens/breath_video_button_utils.h"
#include "game/services/progress/application_model.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui.h"
#include "reward_fixture.h"

namespace {

using skidlane::ApplicationModel;
using skidlane::JingXiPopUp;

TEST(SurpriseDraw, BoundariesOfThePrizeOnceCar304IsOwned) {
  struct Case {
    float r;
    int coins;  // 0: a surprise car is drawn
  };
  const Case cases[] = {{0.0f, 300},  {0.049f, 300},  {0.05f, 0},   {0.2499f, 0},
                        {0.25f, 200}, {0.5499f, 200}, {0.55f, 150}, {1.0f, 150}};
  for (const Case& c : cases) EXPECT_EQ(JingXiPopUp::PrizeCoin(c.r), c.coins) << "r " << c.r;
}

class SurpriseGift : public testing_support::RewardTest {
 protected:
  SurpriseGift() {
    platform::Log::SetEnabled(true);
    platform::Log::SetSink(
        [this](platform::LogLevel, std::string_view line) { log.emplace_back(line); });
  }
  ~SurpriseGift() override { platform::Log::SetSink({}); }

  JingXiPopUp& popUp = *static_cast<JingXiPopUp*>(ui.jingXiPopUp);
  int callbacks = 0;
  std::vector<std::string> log;

  // The level-complete sequence's offer for `level`, just won.
  void Offer(int level) {
    ApplicationModel::CurrentLevel().Set(level);
    ui.JingXiPopUpTry([this] { ++callbacks; });
  }
  bool Showing() const { return popUp.Object().ActiveSelf(); }
  int Gap() const { return ApplicationModel::JingXiLevel() - ApplicationModel::CurrentLevel(); }
  void OwnEverySurpriseCar() {
    ApplicationModel::SkinJingXiGotLst().Set(ApplicationModel::SkinJingXiIdLst());
  }
};

TEST_F(SurpriseGift, NoOfferWhileNotDueOrWhenTheDueLevelEndsInNine) {
  struct Case {
    int level, due, due_after;
  };
  for (const Case c : {Case{3, 5, 5}, Case{19, 19, 20}, Case{25, 19, 26}}) {
    ApplicationModel::JingXiLevel() = c.due;
    const int before = callbacks;
    Offer(c.level);
    EXPECT_EQ(callbacks, before + 1) << c.level;  // at once, before any frame
    EXPECT_FALSE(Showing());
    EXPECT_EQ(ApplicationModel::JingXiLevel(), c.due_after);
  }
}

TEST_F(SurpriseGift, TheFirstOfferGivesCar304EquippedOnTheTurntable) {
  ASSERT_TRUE(ApplicationModel::SkinJingXiGotLst().empty());
  Offer(1);  // a fresh player's first offer is due at level 1
  ASSERT_TRUE(Showing());
  EXPECT_TRUE(popUp.baoXiang->Object().ActiveSelf());
  EXPECT_FALSE(popUp.prizeGroup->ActiveSelf());
  game.Run().Seconds(0.3f);
  EXPECT_FLOAT_EQ(popUp.group->alpha, 1);
  popUp.OnGetBtnClick();
  EXPECT_FALSE(popUp.group->interactable);
  EXPECT_TRUE(popUp.baoXiang->IsOpened());
  game.Run().Seconds(1.5f);
  EXPECT_TRUE(popUp.baoXiang->Object().ActiveSelf());  // the box opens for 1.6 s
  game.Run().Seconds(0.15f);
  EXPECT_FALSE(popUp.baoXiang->Object().ActiveSelf());
  EXPECT_TRUE(ApplicationModel::SkinJingXiGotLst().empty());  // until the flash peaks
  game.Run().Seconds(0.2f);
  EXPECT_EQ(ApplicationModel::SkinJingXiGotLst(), (std::vector<int>{304}));
  EXPECT_EQ(ApplicationModel::CurrentSkinId(), 304);
  EXPECT_TRUE(popUp.prizeGroup->ActiveSelf());
  EXPECT_TRUE(popUp.carEff->ActiveSelf());
  EXPECT_TRUE(popUp.skinHead->ActiveSelf());
  EXPECT_FALSE(popUp.coinIcon->ActiveSelf());
  EXPECT_EQ(popUp.addCoin, 0);
  ASSERT_EQ(popUp.skinRoate->ChildCount(), 1u);
  EXPECT_EQ(popUp.skinRoate->Child(0)->Name(), "Skin_32");
  EXPECT_EQ(Gap(), 4);
  game.Run().Seconds(3.0f);  // shown 3 s, then the 0.2 s fade
  EXPECT_EQ(callbacks, 0);
  game.Run().Seconds(0.3f);
  EXPECT_EQ(callbacks, 1);
  EXPECT_FALSE(Showing());
}

TEST_F(SurpriseGift, RefusalsWidenTheGapToFiveThenSixAndAPrizeResetsItToFour) {
  ApplicationModel::SkinJingXiGotLst().Set({304});
  struct Step {
    bool take;
    int gap;
  };
  int level = 10;
  ApplicationModel::JingXiLevel() = level;
  int expected_callbacks = 0;
  for (const Step step :
       {Step{false, 5}, Step{false, 6}, Step{false, 6}, Step{true, 4}, Step{false, 5}}) {
    Offer(level);
    ASSERT_TRUE(Showing()) << "level " << level;
    game.Run().Seconds(0.3f);
    if (step.take)
      popUp.OnGetBtnClick();
    else
      popUp.OnNoThanksBtnClick();
    game.Run().Seconds(step.take ? 5.5f : 0.3f);
    EXPECT_EQ(callbacks, ++expected_callbacks);
    EXPECT_FALSE(Showing());
    EXPECT_EQ(Gap(), step.gap) << "level " << level;
    Offer(level + 1);  // the next level, not yet due
    EXPECT_EQ(callbacks, ++expected_callbacks);
    EXPECT_FALSE(Showing());
    level = ApplicationModel::JingXiLevel();
  }
}

TEST_F(SurpriseGift, CoinsArePaidAtTheRevealAndEveryCarOwnedMeansCoins) {
  OwnEverySurpriseCar();
  const std::vector<int> cars = ApplicationModel::SkinJingXiGotLst();
  bool car_draw_seen = false;
  for (unsigned seed = 1; seed <= 40 && !car_draw_seen; ++seed) {
    game.GetEngine().GetRandom().Seed(seed);
    ApplicationModel::JingXiLevel() = 4;
    Offer(4);
    popUp.OnGetBtnClick();
    const int before = ApplicationModel::CurrentCoin();
    game.Run().Seconds(1.75f);
    EXPECT_EQ(ApplicationModel::CurrentCoin(), before);
    log.clear();
    game.Run().Seconds(0.15f);  // the flash peaks: the prize is rolled and paid
    const int coins = popUp.addCoin;
    EXPECT_TRUE(coins == 150 || coins == 200 || coins == 300) << coins;
    EXPECT_EQ(ApplicationModel::CurrentCoin(), before + coins);
    EXPECT_EQ(Paid("surprise_gift").back(), coins);
    EXPECT_EQ(popUp.addCoinText->text, "+" + std::to_string(coins));
    EXPECT_TRUE(popUp.coinIcon->ActiveSelf());
    EXPECT_TRUE(popUp.coinEff->ActiveSelf());  // the coins fly to the counter
    EXPECT_EQ(ApplicationModel::SkinJingXiGotLst(), cars);
    for (const std::string& line : log)
      if (line == "jing xi car: -1") {
        car_draw_seen = true;
        EXPECT_EQ(coins, 150);
      }
    const int calls = callbacks;
    game.Run().Seconds(1.8f);
    EXPECT_EQ(callbacks, calls);  // shown 1.8 s, then the fade
    game.Run().Seconds(0.3f);
    EXPECT_EQ(callbacks, calls + 1);
  }
  EXPECT_TRUE(car_draw_seen);
}

TEST_F(SurpriseGift, WorksByTouch) {
  ApplicationModel::JingXiLevel() = 2;
  Offer(2);
  game.Run().Seconds(2.2f);  // the get button, then no thanks 1.5 s later
  platform::SceneObject& noThanks = *popUp.btnGroup->Object().Child(1);
  ASSERT_TRUE(noThanks.ActiveInHierarchy());
  const std::size_t clicks = Clicks();
  game.Run().Tap(platform::ui::Bounds(platform::ui::ScreenCorners(noThanks)).Center());
  EXPECT_EQ(Clicks(), clicks + 1);
  EXPECT_EQ(Gap(), 5);
  game.Run().Seconds(0.3f);
  EXPECT_EQ(callbacks, 1);
}

}  // namespace
