// The chest room in the real game: the draw table, what a visit pays, and how it closes.
#include "game/garage/chest_ui_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "game/gameplay/game_manager.h"
#include "game/garage/bao_xiang_open.h"
#include "game/services/progress/application_model.h"
#include "platform/core/random.h"
#include "platform/ui/ui.h"
#include "reward_fixture.h"

namespace {

using skidlane::ApplicationModel;
using skidlane::ChestUIScript;
using testing_support::UIType;

constexpr int kTrail = 0;

TEST(ChestDraw, TableOfTheFirstThreeOpeningsAndLater) {
  struct Case {
    int opened;
    bool trailGot;
    float r;
    int coins;
  };
  const Case cases[] = {
      // first chest, every trail owned: 200 / 150 / 300 with 0.5 / 0.4 / 0.1
      {0, true, 0.0f, 200},
      {0, true, 0.4999f, 200},
      {0, true, 0.5f, 150},
      {0, true, 0.8999f, 150},
      {0, true, 0.9f, 300},
      {0, true, 1.0f, 300},
      // first chest, trail to win
      {0, false, 0.4999f, 200},
      {0, false, 0.5f, 150},
      {0, false, 0.7999f, 150},
      {0, false, 0.8f, 300},
      {0, false, 0.8999f, 300},
      {0, false, 0.9f, kTrail},
      {0, false, 1.0f, kTrail},
      // second chest
      {1, false, 0.332f, 200},
      {1, false, 0.333f, 300},
      {1, false, 0.665f, 300},
      {1, false, 0.666f, kTrail},
      {1, false, 1.0f, kTrail},
      {1, true, 0.4999f, 200},
      {1, true, 0.5f, 300},
      {1, true, 1.0f, 300},
      // third chest: the trail when it is still there
      {2, false, 0.0f, kTrail},
      {2, false, 1.0f, kTrail},
      {2, true, 0.4999f, 200},
      {2, true, 0.5f, 300},
      // a fourth chest and later: one coin
      {3, false, 0.95f, 1},
      {3, true, 0.1f, 1},
      {7, false, 0.0f, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChestUIScript::RandomCoin(c.opened, c.trailGot, c.r), c.coins)
        << "opened " << c.opened << " trailGot " << c.trailGot << " r " << c.r;
}

class ChestRoom : public testing_support::RewardTest {
 protected:
  ChestUIScript& room = *game.GetEngine().FindComponent<ChestUIScript>(true);

  void OwnEveryTrail() { ApplicationModel::TrailGotLst().Set(ApplicationModel::TrailIdLst()); }
  void LackTrails() { ApplicationModel::TrailGotLst().Set({0}); }
  // A fresh visit with the shared random source seeded.
  void Visit(unsigned seed) {
    game.GetEngine().GetRandom().Seed(seed);
    if (ui.m_CurrentType == UIType::_CHEST) ui.ShowUI(UIType::_INGAME);
    ui.ShowUI(UIType::_CHEST);
  }
  std::string Prize(int chest) const { return room.chestLst[chest].chestCoinText->text; }
  // A trail prize is named where a coin prize shows its amount.
  bool Trail(int chest) const { return Prize(chest) == "NEW TRAIL"; }
  bool Open(int chest) const { return room.gotStatus[chest]; }
};

TEST_F(ChestRoom, WithTrailsMissingThreeOpeningsHoldExactlyOneTrail) {
  std::map<int, int> trail_at;  // opening (1st, 2nd, 3rd) -> visits
  for (unsigned seed = 1; seed <= 300; ++seed) {
    LackTrails();
    Visit(seed);
    ASSERT_NE(room.aimTrailId, 0);  // a trail not yet owned is on show
    EXPECT_TRUE(room.wheelShowGo->ActiveSelf());
    EXPECT_EQ(room.showSprite->sprite.name, "sprites/trail_" + std::to_string(room.aimTrailId + 1));
    const int first = static_cast<int>(seed % 3);
    std::vector<int> order = {first};
    room.OnOpenBtnClick(first);
    for (int chest = 0; chest < 3; ++chest)
      if (chest != first) {
        room.OnKeyBtnClick(chest);
        order.push_back(chest);
      }
    int trails = 0;
    for (int i = 0; i < 3; ++i)
      if (Trail(order[i])) {
        ++trails;
        ++trail_at[i];
      }
    ASSERT_EQ(trails, 1) << "seed " << seed;
    EXPECT_EQ(ApplicationModel::TrailGotLst(), (std::vector<int>{0, room.aimTrailId}));
    EXPECT_EQ(ApplicationModel::CurrentTrailId(), room.aimTrailId);  // granted and equipped
  }
  // Each of the three openings can be the one.
  EXPECT_GT(trail_at[0], 0);
  EXPECT_GT(trail_at[1], 0);
  EXPECT_GT(trail_at[2], 0);
}

TEST_F(ChestRoom, FirstChestWithEveryTrailOwnedPaysTwoHundredOneFiftyOrThreeHundred) {
  OwnEveryTrail();
  std::map<std::string, int> seen;
  constexpr int kVisits = 2000;
  for (unsigned seed = 1; seed <= kVisits; ++seed) {
    Visit(seed);
    room.OnOpenBtnClick(0);
    ++seen[Prize(0)];
  }
  EXPECT_FALSE(room.wheelShowGo->ActiveSelf());  // the preview shows coins
  EXPECT_EQ(room.showSprite->sprite, room.coinSprite);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_NEAR(seen["200"] / double(kVisits), 0.5, 0.035);
  EXPECT_NEAR(seen["150"] / double(kVisits), 0.4, 0.035);
  EXPECT_NEAR(seen["300"] / double(kVisits), 0.1, 0.02);
}

TEST_F(ChestRoom, TwoChestsOpeningAtOnceEachPayTheirOwnAmount) {
  OwnEveryTrail();
  unsigned seed = 1;
  for (;; ++seed) {  // a visit whose two chests hold different amounts
    ASSERT_LT(seed, 50u);
    Visit(seed);
    room.OnOpenBtnClick(0);
    room.OnKeyBtnClick(1);
    if (Prize(0) != Prize(1)) break;
  }
  const int first = std::stoi(Prize(0)), second = std::stoi(Prize(1));
  const int before = ApplicationModel::CurrentCoin();
  game.Run().Seconds(1.0f);
  EXPECT_EQ(ApplicationModel::CurrentCoin(), before);  // paid when each chest stands open
  game.Run().Seconds(0.4f);
  EXPECT_EQ(ApplicationModel::CurrentCoin(), before + first + second);
  EXPECT_EQ(Paid("chest"), (std::vector<int>{first, second}));
  EXPECT_TRUE(room.chestLst[0].chestIcon->Object().ActiveSelf());
  EXPECT_TRUE(room.chestLst[1].chestIcon->Object().ActiveSelf());
  EXPECT_FALSE(room.chestLst[2].chestIcon->Object().ActiveSelf());
  EXPECT_EQ(ui.m_CurrentType, UIType::_CHEST);  // one chest is still closed
}

TEST_F(ChestRoom, AChestOpensInPlaceAndItsPrizeRisesOutOfItAtTheRevealTime) {
  OwnEveryTrail();
  for (unsigned seed : {3u, 4u}) {  // the second visit starts from shut chests again
    Visit(seed);
    const ChestUIScript::chest& cell = room.chestLst[1];
    skidlane::BaoXiangOpen& model = *cell.chestSkin;
    const platform::Transform& lid = model.head->GetTransform();
    const platform::Transform& whole = model.wholeTrans->GetTransform();
    ASSERT_NE(model.glow, nullptr);
    EXPECT_NEAR(lid.Up().y, 1, 1e-4);
    EXPECT_FALSE(model.glow->ActiveSelf());
    room.OnOpenBtnClick(1);
    game.Run().Seconds(0.7f);  // shaking, still shut
    EXPECT_NEAR(lid.LocalPosition().y, 0, 1e-4);
    EXPECT_FALSE(model.glow->ActiveSelf());
    game.Run().Seconds(0.45f);  // the lid has swung back past upright; the light pours out
    EXPECT_LT(lid.Up().y, -0.45f);
    EXPECT_NEAR(lid.LocalPosition().y, 1.236f, 1e-3);
    EXPECT_TRUE(model.glow->ActiveSelf());
    // The chest stands where it stood at its own size: it opens, it does not shrink away.
    EXPECT_GT(whole.LocalScale().x, 0.85f * model.wholeTransScale);
    EXPECT_GT(whole.LocalScale().y, 0.95f * model.wholeTransScale);
    EXPECT_FALSE(cell.chestIcon->Object().ActiveSelf());
    game.Run().Seconds(0.1f);  // 1.25 s: not yet
    EXPECT_TRUE(model.Object().ActiveSelf());
    EXPECT_FALSE(cell.chestIcon->Object().ActiveSelf());
    game.Run().Seconds(0.1f);  // 1.35 s: the prize and its amount, over the open chest
    EXPECT_FALSE(model.Object().ActiveSelf());
    EXPECT_TRUE(cell.chestIcon->Object().ActiveSelf());
    EXPECT_TRUE(cell.chestCoinText->Object().ActiveInHierarchy());
    EXPECT_FALSE(Prize(1).empty());
    EXPECT_FALSE(Trail(1));
    EXPECT_EQ(Paid("chest").back(), std::stoi(Prize(1)));
  }
}

TEST_F(ChestRoom, OnceEveryChestIsOpeningTheNextCompletionClosesTheRoom) {
  OwnEveryTrail();
  Visit(7);
  room.OnOpenBtnClick(2);
  room.OnKeyBtnClick(0);
  game.Run().Seconds(0.9f);
  room.OnKeyBtnClick(1);
  game.Run().Seconds(0.3f);
  EXPECT_EQ(room.animator->CurrentState(), "OpenMine");
  game.Run().Seconds(0.15f);  // the first two chests stand open: "CloseMine" plays
  EXPECT_EQ(room.animator->CurrentState(), "CloseMine");
  EXPECT_TRUE(room.animator->Enabled());
  EXPECT_EQ(ui.m_CurrentType, UIType::_CHEST);
  game.Run().Seconds(0.5f);  // its end hands over
  EXPECT_EQ(ui.m_CurrentType, UIType::_LEVELCOMPLETE);
  EXPECT_FALSE(room.bg->ActiveInHierarchy());
  EXPECT_EQ(Paid("chest").size(), 2u);
  game.Run().Seconds(0.4f);  // the last chest still pays when it has opened
  EXPECT_EQ(Paid("chest").size(), 3u);
}

TEST_F(ChestRoom, ClosingEarlyLeavesClosedChestsAndStillPaysStartedOpenings) {
  struct Case {
    const char* what;
    bool first_holds_trail;
  };
  for (const Case c : {Case{"coins", false}, Case{"trail", true}}) {
    SCOPED_TRACE(c.what);
    unsigned seed = 1;
    for (;; ++seed) {
      ASSERT_LT(seed, 200u);
      LackTrails();
      Visit(seed);
      room.OnOpenBtnClick(1);
      if (Trail(1) == c.first_holds_trail) break;
    }
    const int before = ApplicationModel::CurrentCoin();
    const std::size_t paid_before = Paid("chest").size();
    room.OnCloseBtnClick();
    game.Run().Seconds(0.5f);
    EXPECT_EQ(ui.m_CurrentType, UIType::_LEVELCOMPLETE);
    game.Run().Seconds(1.0f);  // the started opening completes behind the next screen
    EXPECT_FALSE(Open(0));
    EXPECT_FALSE(Open(2));
    if (c.first_holds_trail) {
      EXPECT_EQ(ApplicationModel::CurrentCoin(), before);
      EXPECT_EQ(ApplicationModel::TrailGotLst(), (std::vector<int>{0, room.aimTrailId}));
    } else {
      EXPECT_EQ(ApplicationModel::CurrentCoin(), before + std::stoi(Prize(1)));
      EXPECT_EQ(Paid("chest").size(), paid_before + 1);
      EXPECT_EQ(ApplicationModel::TrailGotLst(), (std::vector<int>{0}));
    }
  }
}

TEST_F(ChestRoom, TapsThatMustDoNothing) {
  LackTrails();
  Visit(3);
  room.OnKeyBtnClick(1);   // no extra key before the first opening
  room.OnChestBgClick(9);  // no such chest
  EXPECT_EQ(room.openIndex, 0);
  room.OnChestBgClick(0);  // a tap on a chest is the free opening
  EXPECT_EQ(room.openIndex, 1);
  room.OnOpenBtnClick(1);  // a second free opening
  room.OnChestBgClick(0);  // the open chest again
  room.OnKeyBtnClick(0);
  EXPECT_EQ(room.openIndex, 1);
  EXPECT_FALSE(Open(1));
  room.OnChestBgClick(1);  // now a tap opens by extra key
  EXPECT_EQ(room.openIndex, 2);
  EXPECT_TRUE(Open(1));
}

TEST_F(ChestRoom, WorksByTouch) {
  // As after a won level: play has started and the touch gate is closed.
  game.Game().isLevelFirstTouch = true;
  game.Game().IsBlockTouch = true;
  OwnEveryTrail();
  Visit(5);
  game.Run().Seconds(0.7f);  // "OpenMine" has settled
  const auto centre = [](platform::SceneObject& object) {
    return platform::ui::Bounds(platform::ui::ScreenCorners(object)).Center();
  };
  const skidlane::ChestUIScript::chest& middle = room.chestLst[1];
  EXPECT_TRUE(middle.chestNormalBtn->Object().ActiveSelf());
  game.Run().Tap(centre(*middle.chestSkin->head));  // a tap on the chest itself
  EXPECT_TRUE(Open(1));
  const skidlane::ChestUIScript::chest& left = room.chestLst[0];
  EXPECT_FALSE(left.chestNormalBtn->Object().ActiveSelf());
  ASSERT_TRUE(left.chestKeyBtn->Object().ActiveSelf());
  game.Run().Tap(centre(left.chestKeyBtn->Object()));
  EXPECT_TRUE(Open(0));
  EXPECT_FALSE(room.closeBtn->Object().ActiveSelf());
  game.Run().Seconds(2.6f);  // the close button pops in after 2 s
  ASSERT_TRUE(room.closeBtn->Object().ActiveSelf());
  const std::size_t clicks = Clicks();
  game.Run().Tap(centre(room.closeBtn->Object()));
  EXPECT_EQ(Clicks(), clicks + 1);
  game.Run().Seconds(0.5f);
  EXPECT_EQ(ui.m_CurrentType, UIType::_LEVELCOMPLETE);
}

}  // namespace
