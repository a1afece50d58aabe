#include "game/services/progress/application_model.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <set>
#include <thread>

#include "game/services/progress/model_fixture.h"
#include "platform/core/log.h"
#include "platform/temp_dir.h"

namespace {

using platform::Engine;
using platform::Services;
using skidlane::ApplicationModel;
using skidlane::SingleType;
using testing_support::ModelTest;
using testing_support::StoredEntries;
using testing_support::StoreWrite;
using Writes = std::vector<StoreWrite>;
using Lines = std::vector<std::string>;
using List = std::vector<int>;

// >> first run and load

TEST_F(ModelTest, FirstRunHasTheDefaultsAndWritesNothing) {
  EXPECT_EQ(ApplicationModel::CurrentLevel(), 0);
  EXPECT_EQ(ApplicationModel::CurrentCoin(), 0);
  EXPECT_EQ(ApplicationModel::CurrentSkinId(), 0);
  EXPECT_EQ(ApplicationModel::SkinCostGotLst(), List{0});
  EXPECT_EQ(ApplicationModel::CurrentTrailId(), 0);
  EXPECT_EQ(ApplicationModel::TrailGotLst(), List{0});
  EXPECT_TRUE(ApplicationModel::SkinProgressGotLst().empty());
  EXPECT_TRUE(ApplicationModel::SkinSceneGotLst().empty());
  EXPECT_TRUE(ApplicationModel::SkinJingXiGotLst().empty());
  EXPECT_EQ(ApplicationModel::CurrentSkinProgress(), 0);
  EXPECT_EQ(ApplicationModel::CurrentSkinProgressAdd(), 40);
  EXPECT_TRUE(ApplicationModel::MusicOn());
  EXPECT_TRUE(ApplicationModel::VibrateOn());
  EXPECT_EQ(ApplicationModel::JingXiLevel(), 1);
  EXPECT_EQ(ApplicationModel::CurrentParkIndex(), 0);
  EXPECT_EQ(ApplicationModel::CurrentParkCnt(), 0);
  EXPECT_TRUE(ApplicationModel::IsGotMember(SingleType::_Skin, 0));
  EXPECT_TRUE(ApplicationModel::IsGotMember(SingleType::_Trail, 0));
  EXPECT_EQ(ApplicationModel::GetCurrentSkinCost(), 1200);
  EXPECT_TRUE(store->writes.empty());
  EXPECT_TRUE(store->Entries().empty());
}

TEST_F(ModelTest, LoadsEverySavedValue) {
  const StoredEntries save = {{"CurrentLevel", 41},
                              {"IsMusicOn", 0},
                              {"IsVibrated", 0},
                              {"CurrentSkinId", 202},
                              {"CurrentTrailId", 4},
                              {"SkinCostGotLst", "[0,3,5]"},
                              {"CurrentSkinProgress", 60},
                              {"SkinProgressGotLst", "[100,101]"},
                              {"SkinSceneGotLst", "[202]"},
                              {"SkinJingXiGotLst", "[]"},
                              {"CurrentCoin", 1234},
                              {"TrailGotLst", "[0,4]"},
                              {"CurrentSkinProgressAdd", 15}};
  for (const auto& [key, value] : save) store->Seed(key, value);

  EXPECT_EQ(ApplicationModel::CurrentLevel(), 41);
  EXPECT_FALSE(ApplicationModel::MusicOn());
  EXPECT_FALSE(ApplicationModel::VibrateOn());
  EXPECT_EQ(ApplicationModel::CurrentSkinId(), 202);
  EXPECT_EQ(ApplicationModel::CurrentTrailId(), 4);
  EXPECT_EQ(ApplicationModel::SkinCostGotLst(), (List{0, 3, 5}));
  EXPECT_EQ(ApplicationModel::CurrentSkinProgress(), 60);
  EXPECT_EQ(ApplicationModel::SkinProgressGotLst(), (List{100, 101}));
  EXPECT_EQ(ApplicationModel::SkinSceneGotLst(), (List{202}));
  EXPECT_EQ(ApplicationModel::SkinJingXiGotLst(), List{});  // "[]" is empty, not the default
  EXPECT_EQ(ApplicationModel::CurrentCoin(), 1234);
  EXPECT_EQ(ApplicationModel::TrailGotLst(), (List{0, 4}));
  EXPECT_EQ(ApplicationModel::CurrentSkinProgressAdd(), 15);
  EXPECT_EQ(ApplicationModel::JingXiLevel(), 42);
  EXPECT_EQ(ApplicationModel::GetCurrentSkinCost(), 1800);
  EXPECT_TRUE(store->writes.empty());
}

TEST_F(ModelTest, EmptyTrailListIsEmptyAndPurchasableZeroEqualsMissing) {
  store->Seed("TrailGotLst", "[]");
  store->Seed("SkinCostGotLst", "[0]");
  EXPECT_EQ(ApplicationModel::TrailGotLst(), List{});
  EXPECT_EQ(ApplicationModel::SkinCostGotLst(), List{0});
}

// A list text that is not an array of 32-bit integers reads like a missing key and stays in the
// store as it was until the list changes.
struct BadText {
  const char* name;
  std::string text;
};
void PrintTo(const BadText& bad, std::ostream* out) {
  *out << bad.name;
}

class BadListText : public ModelTest, public ::testing::WithParamInterface<BadText> {};

TEST_P(BadListText, ReadsAsTheDefaultAndIsNotRewritten) {
  const std::string& text = GetParam().text;
  for (const char* key : {"SkinCostGotLst", "TrailGotLst", "SkinSceneGotLst"})
    store->Seed(key, text);
  EXPECT_EQ(ApplicationModel::SkinCostGotLst(), List{0});
  EXPECT_EQ(ApplicationModel::TrailGotLst(), List{0});
  EXPECT_EQ(ApplicationModel::SkinSceneGotLst(), List{});
  EXPECT_EQ(ApplicationModel::GetCurrentSkinCost(), 1200);
  EXPECT_EQ(ApplicationModel::GetSkinSceneNextId() / 100, 2);
  EXPECT_TRUE(store->writes.empty());
  EXPECT_EQ(store->GetText("TrailGotLst"), text);

  ApplicationModel::AddTrail(2);
  EXPECT_EQ(store->GetText("TrailGotLst"), "[0,2]");
  EXPECT_EQ(store->GetText("SkinCostGotLst"), text);
}

const std::string kMegabyteOfDigits(1 << 20, '7');

INSTANTIATE_TEST_SUITE_P(
    Texts, BadListText,
    ::testing::Values(BadText{"Unclosed", "[1,"}, BadText{"Word", "abc"},
                      BadText{"Fraction", "[1.5]"}, BadText{"Object", "{}"},
                      BadText{"Beyond32Bits", "[99999999999]"},
                      BadText{"MegabyteOfDigits", kMegabyteOfDigits},
                      BadText{"MegabyteNumberInArray", "[" + kMegabyteOfDigits + "]"},
                      BadText{"MegabyteOfNesting", std::string(1 << 20, '[')},
                      BadText{"Null", "null"}, BadText{"Empty", ""},
                      BadText{"JustAboveIntMax", "[2147483648]"},
                      BadText{"JustBelowIntMin", "[-2147483649]"}, BadText{"Nested", "[[1]]"},
                      BadText{"TrailingText", "[1]x"}, BadText{"Boolean", "[true]"},
                      BadText{"QuotedNumber", "[\"1\"]"}, BadText{"Exponent", "[1e2]"},
                      BadText{"NullEntry", "[null]"}, BadText{"BareNumber", "5"},
                      BadText{"ObjectWithMember", "{\"a\":1}"}, BadText{"TrailingComma", "[1,]"},
                      BadText{"NulByte", std::string("[1\0]", 4)}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(ListText, WritesCompactArraysAndReadsAnyJsonSpacing) {
  EXPECT_EQ(ApplicationModel::ListText({0, 3, 5}), "[0,3,5]");
  EXPECT_EQ(ApplicationModel::ListText({}), "[]");
  EXPECT_EQ(ApplicationModel::ListText({-7, 2147483647}), "[-7,2147483647]");
  EXPECT_EQ(ApplicationModel::ParseListText("[0,3,5]"), (List{0, 3, 5}));
  EXPECT_EQ(ApplicationModel::ParseListText(" [ 1 ,\n2 ] "), (List{1, 2}));
  EXPECT_EQ(ApplicationModel::ParseListText("[-2147483648,2147483647]"),
            (List{-2147483648, 2147483647}));
  EXPECT_EQ(ApplicationModel::ParseListText("[]"), List{});
}

TEST_F(ModelTest, ImpossibleSavedValuesReadAsMissing) {
  store->Seed("CurrentSkinId", 999);  // not a car
  store->Seed("CurrentTrailId", 9);   // not a trail
  store->Seed("CurrentLevel", -3);
  store->Seed("CurrentSkinProgress", 250);
  store->Seed("CurrentCoin", "lots");  // a text where a number belongs
  EXPECT_EQ(ApplicationModel::CurrentSkinId(), 0);
  EXPECT_EQ(ApplicationModel::CurrentTrailId(), 0);
  EXPECT_EQ(ApplicationModel::CurrentLevel(), 0);
  EXPECT_EQ(ApplicationModel::JingXiLevel(), 1);
  EXPECT_EQ(ApplicationModel::CurrentSkinProgress(), 100);
  EXPECT_EQ(ApplicationModel::CurrentCoin(), 0);
  EXPECT_TRUE(store->writes.empty());
}

// >> coins

TEST_F(ModelTest, CoinsAreStoredBeforeTheyAreAnnounced) {
  ApplicationModel::ObtainCoin(150);
  ApplicationModel::ObtainCoin(0);     // rewrites and re-announces the same balance
  ApplicationModel::ConsumeCoin(200);  // the model never refuses
  EXPECT_EQ(ApplicationModel::CurrentCoin(), -50);
  EXPECT_EQ(store->writes,
            (Writes{{"CurrentCoin", 150}, {"CurrentCoin", 150}, {"CurrentCoin", -50}}));
  EXPECT_EQ(hub->lines, (Lines{"coin 150 model 150 stored 150", "coin 150 model 150 stored 150",
                               "coin -50 model -50 stored -50"}));
}

TEST_F(ModelTest, CoinBalanceSaturatesInsteadOfWrapping) {
  store->Seed("CurrentCoin", 2147483600);
  ApplicationModel::ObtainCoin(1000);
  EXPECT_EQ(ApplicationModel::CurrentCoin(), 2147483647);
  ApplicationModel::CurrentCoin().Set(-2147483600);
  ApplicationModel::ConsumeCoin(1000);
  EXPECT_EQ(ApplicationModel::CurrentCoin(), -2147483647 - 1);
  ApplicationModel::CurrentCoin().Set(0);
  ApplicationModel::ConsumeCoin(-2147483647 - 1);  // its negation does not fit an int
  EXPECT_EQ(ApplicationModel::CurrentCoin(), 2147483647);
}

TEST_F(ModelTest, PricesFollowTheCountOfOwnedCars) {
  std::vector<int> prices;
  for (int id = 1; id <= 8; ++id) {
    prices.push_back(ApplicationModel::GetCurrentSkinCost());
    ApplicationModel::AddCostSkin(9 - id);  // order of ids does not matter, only their count
  }
  EXPECT_EQ(prices, (List{1200, 1500, 1800, 1900, 2100, 2300, 2500, 5000}));
  EXPECT_EQ(ApplicationModel::GetCurrentSkinCost(), ApplicationModel::kAllOwnedPrice);
  ApplicationModel::CurrentCoin().Set(999998);
  EXPECT_FALSE(ApplicationModel::IsCarCanBuy());
  ApplicationModel::CurrentCoin().Set(999999);
  EXPECT_TRUE(ApplicationModel::IsCarCanBuy());
}

TEST_F(ModelTest, CanBuyWhenTheBalanceReachesThePrice) {
  ApplicationModel::CurrentCoin().Set(1199);
  EXPECT_FALSE(ApplicationModel::IsCarCanBuy());
  ApplicationModel::CurrentCoin().Set(1200);
  EXPECT_TRUE(ApplicationModel::IsCarCanBuy());
}

// >> cars and trails

TEST_F(ModelTest, AddCostSkinEquipsStoresTheListAndRaisesThePrice) {
  ApplicationModel::AddCostSkin(3);
  EXPECT_EQ(store->Entries(), (StoredEntries{{"CurrentSkinId", 3}, {"SkinCostGotLst", "[0,3]"}}));
  EXPECT_EQ(store->writes, (Writes{{"CurrentSkinId", 3}, {"SkinCostGotLst", "[0,3]"}}));
  EXPECT_EQ(ApplicationModel::GetCurrentSkinCost(), 1500);
  // The skin event comes before the store write.
  EXPECT_EQ(hub->lines, Lines{"skin 3 model 3 stored -"});
}

TEST_F(ModelTest, TrailIsStoredBeforeItIsAnnounced) {
  ApplicationModel::AddTrail(5);
  EXPECT_EQ(store->writes, (Writes{{"CurrentTrailId", 5}, {"TrailGotLst", "[0,5]"}}));
  EXPECT_EQ(hub->lines, Lines{"trail 5 model 5 stored 5"});
  EXPECT_TRUE(ApplicationModel::IsGotMember(SingleType::_Trail, 5));
}

struct AdderCase {
  const char* name;
  std::function<void(int)> add;
  std::function<skidlane::SavedList()> owned;
  const char* key;
  int id;
  bool appends_again;  // progress and scene cars are appended without a test for ownership
};

void PrintTo(const AdderCase& c, std::ostream* out) {
  *out << c.name;
}

class AdderWithOwnedId : public ModelTest, public ::testing::WithParamInterface<AdderCase> {};

TEST_P(AdderWithOwnedId, EquipsAndAppendsOnlyWhereAllowed) {
  const AdderCase& c = GetParam();
  c.add(c.id);
  ApplicationModel::ChangeSkin(0);
  ApplicationModel::ChangeTrail(0);
  const List before = c.owned();
  store->writes.clear();
  hub->lines.clear();

  c.add(c.id);
  List expected = before;
  if (c.appends_again) expected.push_back(c.id);
  EXPECT_EQ(c.owned(), expected);
  const bool trail = std::string(c.key) == "TrailGotLst";
  Writes writes = {{trail ? "CurrentTrailId" : "CurrentSkinId", c.id}};
  if (c.appends_again) writes.push_back({c.key, ApplicationModel::ListText(expected)});
  EXPECT_EQ(store->writes, writes);
  EXPECT_EQ(hub->lines.size(), 1u);
  EXPECT_EQ(trail ? ApplicationModel::CurrentTrailId() : ApplicationModel::CurrentSkinId(), c.id);
}

INSTANTIATE_TEST_SUITE_P(
    Adders, AdderWithOwnedId,
    ::testing::Values(AdderCase{"Cost", ApplicationModel::AddCostSkin,
                                ApplicationModel::SkinCostGotLst, "SkinCostGotLst", 4, false},
                      AdderCase{"JingXi", ApplicationModel::AddJingXiSkin,
                                ApplicationModel::SkinJingXiGotLst, "SkinJingXiGotLst", 304, false},
                      AdderCase{"Trail", ApplicationModel::AddTrail, ApplicationModel::TrailGotLst,
                                "TrailGotLst", 6, false},
                      AdderCase{"Progress", ApplicationModel::AddProgressSkin,
                                ApplicationModel::SkinProgressGotLst, "SkinProgressGotLst", 102,
                                true},
                      AdderCase{"Scene", ApplicationModel::AddSceneSkin,
                                ApplicationModel::SkinSceneGotLst, "SkinSceneGotLst", 203, true}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(ModelTest, IdsOutsideTheCataloguesAreIgnored) {
  ApplicationModel::AddCostSkin(2);
  store->writes.clear();
  hub->lines.clear();
  for (int id : {50, -1, 9, 109, 209, 309, 1000}) {
    ApplicationModel::ChangeSkin(id);
    ApplicationModel::AddCostSkin(id);
    ApplicationModel::AddJingXiSkin(id);
    ApplicationModel::AddProgressSkin(id);
    ApplicationModel::AddSceneSkin(id);
  }
  for (int id : {9, -1, 50, 100}) {
    ApplicationModel::ChangeTrail(id);
    ApplicationModel::AddTrail(id);
  }
  EXPECT_EQ(ApplicationModel::CurrentSkinId(), 2);
  EXPECT_EQ(ApplicationModel::CurrentTrailId(), 0);
  EXPECT_EQ(ApplicationModel::SkinCostGotLst(), (List{0, 2}));
  EXPECT_EQ(ApplicationModel::TrailGotLst(), List{0});
  EXPECT_TRUE(ApplicationModel::SkinProgressGotLst().empty());
  EXPECT_TRUE(ApplicationModel::SkinSceneGotLst().empty());
  EXPECT_TRUE(ApplicationModel::SkinJingXiGotLst().empty());
  EXPECT_TRUE(store->writes.empty());
  EXPECT_TRUE(hub->lines.empty());
}

TEST_F(ModelTest, OwnershipLooksInEveryCarFamily) {
  ApplicationModel::AddProgressSkin(103);
  ApplicationModel::AddSceneSkin(204);
  ApplicationModel::AddJingXiSkin(305);
  ApplicationModel::AddTrail(7);
  for (int id : {0, 103, 204, 305})
    EXPECT_TRUE(ApplicationModel::IsGotMember(SingleType::_Skin, id)) << id;
  for (int id : {1, 100, 200, 300, 7})
    EXPECT_FALSE(ApplicationModel::IsGotMember(SingleType::_Skin, id)) << id;
  EXPECT_TRUE(ApplicationModel::IsGotMember(SingleType::_Trail, 7));
  EXPECT_FALSE(ApplicationModel::IsGotMember(SingleType::_Trail, 103));
  EXPECT_FALSE(ApplicationModel::IsGotMember(static_cast<SingleType>(2), 0));
}

TEST_F(ModelTest, AllSkinGotCopiesTheCataloguesInMemoryOnly) {
  ApplicationModel::allSkinGot();
  EXPECT_EQ(ApplicationModel::SkinCostGotLst(), ApplicationModel::SkinCostIdLst());
  EXPECT_EQ(ApplicationModel::SkinProgressGotLst(), ApplicationModel::SkinProgressIdLst());
  EXPECT_EQ(ApplicationModel::SkinSceneGotLst(), ApplicationModel::SkinSceneIdLst());
  EXPECT_EQ(ApplicationModel::SkinJingXiGotLst(), ApplicationModel::SkinJingXiIdLst());
  EXPECT_EQ(ApplicationModel::TrailGotLst(), ApplicationModel::TrailIdLst());
  EXPECT_EQ(ApplicationModel::GetCurrentSkinCost(), ApplicationModel::kAllOwnedPrice);
  EXPECT_TRUE(store->writes.empty());
}

// >> catalogues

TEST_F(ModelTest, CataloguesHoldEveryIdAndName) {
  const auto& skins = ApplicationModel::SkinNameDic();
  ASSERT_EQ(skins.size(), 36u);
  EXPECT_EQ(skins.at(0), "Skin_1");
  EXPECT_EQ(skins.at(8), "Skin_9");
  EXPECT_EQ(skins.at(100), "Skin_19");
  EXPECT_EQ(skins.at(108), "Skin_27");
  EXPECT_EQ(skins.at(200), "Skin_10");
  EXPECT_EQ(skins.at(208), "Skin_18");
  EXPECT_EQ(skins.at(300), "Skin_28");
  EXPECT_EQ(skins.at(308), "Skin_36");
  std::set<std::string> names;
  for (const auto& [id, name] : skins) names.insert(name);
  EXPECT_EQ(names.size(), 36u);
  for (const auto* family :
       {&ApplicationModel::SkinCostIdLst(), &ApplicationModel::SkinProgressIdLst(),
        &ApplicationModel::SkinSceneIdLst(), &ApplicationModel::SkinJingXiIdLst()}) {
    ASSERT_EQ(family->size(), 9u);
    for (int id : *family) EXPECT_TRUE(skins.contains(id)) << id;
  }
  EXPECT_EQ(ApplicationModel::SkinProgressIdLst().front(), 100);
  EXPECT_EQ(ApplicationModel::TrailIdLst(), (List{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  ASSERT_EQ(ApplicationModel::TrailNameDic().size(), 9u);
  EXPECT_EQ(ApplicationModel::TrailNameDic().at(0), "Trail_1");
  EXPECT_EQ(ApplicationModel::TrailNameDic().at(8), "Trail_9");
  EXPECT_EQ(ApplicationModel::SkinCostCoinLst(),
            (List{0, 1200, 1500, 1800, 1900, 2100, 2300, 2500, 5000}));
  const auto& levels = ApplicationModel::LevelNameLst();
  ASSERT_EQ(levels.size(), 100u);
  EXPECT_EQ(std::set<std::string>(levels.begin(), levels.end()).size(), 100u);
  EXPECT_EQ(std::vector<std::string>(levels.begin() + 10, levels.begin() + 20),
            (std::vector<std::string>{"Level2_1", "Level2_2", "Level2_3", "Level2_4",
                                      "Level2_5_2pac", "Coin_Level_2", "Level2_7", "Level2_8",
                                      "Level2_9", "BossLevel_2"}));
  EXPECT_EQ(ApplicationModel::GetMaxScene(), 10);
}

struct LevelCase {
  int level;
  const char* name;
  int scene;
  bool chest, scene_change, coin, reward;
};

TEST_F(ModelTest, LevelNamesScenesAndKinds) {
  const std::vector<LevelCase> cases = {
      {0, "Level1_1", 0, false, false, false, false},
      {2, "Level1_3", 0, false, false, false, true},
      {3, "Level1_4", 0, true, false, false, false},
      {5, "Coin_Level_1", 0, false, false, true, true},
      {7, "Level1_8", 0, true, false, false, false},
      {9, "BossLevel_1", 0, false, true, false, false},
      {15, "Coin_Level_2", 1, false, false, true, true},
      {19, "BossLevel_2", 1, false, true, false, false},
      {44, "Level5_5_2pac", 4, false, false, false, false},
      {99, "BossLevel_10", 9, false, true, false, false},
      {100, "Level1_1", 0, false, false, false, false},
      {103, "Level1_4", 0, true, false, false, false},
      {105, "Coin_Level_1", 0, false, false, true, true},
      {257, "Level6_8", 5, true, false, false, false},
  };
  for (const LevelCase& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    ApplicationModel::CurrentLevel().SetForThisRun(c.level);
    EXPECT_EQ(ApplicationModel::GetCurrentLevelName(), c.name);
    EXPECT_EQ(ApplicationModel::GetCurrentScene(), c.scene);
    EXPECT_EQ(ApplicationModel::IsChestLevel(), c.chest);
    EXPECT_EQ(ApplicationModel::IsSceneChangeLevel(), c.scene_change);
    EXPECT_EQ(ApplicationModel::IsCoinLevel(), c.coin);
    EXPECT_EQ(ApplicationModel::IsrRewardLevel(), c.reward);
    EXPECT_FALSE(c.chest && c.scene_change);
  }
  EXPECT_TRUE(store->writes.empty());  // the developer selection assigns without storing
}

TEST_F(ModelTest, NextLevelStoresTheNewIndex) {
  ApplicationModel::NextLevel();
  ApplicationModel::NextLevel();
  EXPECT_EQ(ApplicationModel::CurrentLevel(), 2);
  EXPECT_EQ(store->writes, (Writes{{"CurrentLevel", 1}, {"CurrentLevel", 2}}));
  EXPECT_EQ(ApplicationModel::JingXiLevel(), 1);  // moved only by the surprise car offer
}

// Level indices past the last one cannot come from play: they read like a missing key, the error
// says which value was dropped, and nothing is written back.
TEST_F(ModelTest, ASavedLevelPastTheLastOneReadsAsMissingAndSaysSo) {
  Lines errors;
  platform::Log::SetSink([&](platform::LogLevel level, std::string_view line) {
    if (level == platform::LogLevel::kError) errors.emplace_back(line);
  });
  store->Seed("CurrentLevel", 2147483647);
  const int level = ApplicationModel::CurrentLevel();
  platform::Log::SetSink({});
  EXPECT_EQ(level, 0);
  EXPECT_EQ(ApplicationModel::JingXiLevel(), 1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("CurrentLevel 2147483647"), std::string::npos) << errors[0];
  EXPECT_TRUE(store->writes.empty());
}

TEST_F(ModelTest, TheLastLevelLoadsAndStaysTheLast) {
  store->Seed("CurrentLevel", ApplicationModel::kMaxLevel);
  EXPECT_EQ(ApplicationModel::CurrentLevel(), ApplicationModel::kMaxLevel);
  EXPECT_EQ(ApplicationModel::JingXiLevel(), ApplicationModel::kMaxLevel + 1);
  ApplicationModel::NextLevel();
  EXPECT_EQ(ApplicationModel::CurrentLevel(), ApplicationModel::kMaxLevel);
  EXPECT_EQ(ApplicationModel::GetCurrentLevelName(), "BossLevel_10");
}

// >> next ids

struct NextIdCase {
  const char* name;
  std::function<int()> next;
  std::function<skidlane::SavedList()> owned;
  std::function<const std::vector<int>&()> catalogue;
};

void PrintTo(const NextIdCase& c, std::ostream* out) {
  *out << c.name;
}

class NextId : public ModelTest, public ::testing::WithParamInterface<NextIdCase> {};

TEST_P(NextId, DrawsOnlyIdsNotOwnedAndGivesMinusOneWhenAllAre) {
  const NextIdCase& c = GetParam();
  engine.GetRandom().Seed(20261223);
  const List catalogue = c.catalogue();
  c.owned().Set({});
  store->writes.clear();

  std::set<int> drawn;
  for (int i = 0; i < 400; ++i) drawn.insert(c.next());
  EXPECT_EQ(drawn, std::set<int>(catalogue.begin(), catalogue.end()));

  List eight(catalogue.begin(), catalogue.end() - 1);  // eight of nine
  std::reverse(eight.begin(), eight.end());
  c.owned().Set(eight);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(c.next(), catalogue.back());

  c.owned().Set(catalogue);
  EXPECT_EQ(c.next(), -1);
  // Drawing writes nothing: the only writes are the two lists set above.
  EXPECT_EQ(store->writes.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, NextId,
    ::testing::Values(
        NextIdCase{"Progress", ApplicationModel::GetSkinProgressNextId,
                   ApplicationModel::SkinProgressGotLst, ApplicationModel::SkinProgressIdLst},
        NextIdCase{"Scene", ApplicationModel::GetSkinSceneNextId, ApplicationModel::SkinSceneGotLst,
                   ApplicationModel::SkinSceneIdLst},
        NextIdCase{"JingXi", ApplicationModel::GetSkinJingXiNextId,
                   ApplicationModel::SkinJingXiGotLst, ApplicationModel::SkinJingXiIdLst},
        NextIdCase{"Trail", ApplicationModel::GetTrailNextId, ApplicationModel::TrailGotLst,
                   ApplicationModel::TrailIdLst}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(ModelTest, SceneAndSurpriseRulesStopAtTheOwnedCount) {
  // Nine entries, though scene car 208 was never handed out (a repeated hand-out).
  ApplicationModel::SkinSceneGotLst().Set({200, 200, 201, 202, 203, 204, 205, 206, 207});
  EXPECT_EQ(ApplicationModel::GetSkinSceneNextId(), -1);
  ApplicationModel::SkinJingXiGotLst().Set({300, 300, 301, 302, 303, 304, 305, 306, 307});
  EXPECT_EQ(ApplicationModel::GetSkinJingXiNextId(), -1);
  ApplicationModel::SkinProgressGotLst().Set({100, 100, 101, 102, 103, 104, 105, 106, 107});
  EXPECT_EQ(ApplicationModel::GetSkinProgressNextId(), 108);
}

TEST_F(ModelTest, SeededDrawsRepeat) {
  const auto draws = [&] {
    engine.GetRandom().Seed(7);
    List ids;
    for (int i = 0; i < 20; ++i) ids.push_back(ApplicationModel::GetSkinJingXiNextId());
    return ids;
  };
  EXPECT_EQ(draws(), draws());
}

// >> skin progress

TEST_F(ModelTest, MeterClampsAtOneHundredAndIsStoredAfterTheClamp) {
  ApplicationModel::CurrentSkinProgress().Set(80);
  store->writes.clear();
  EXPECT_EQ(ApplicationModel::SkinProgressAdd(), 100);
  ApplicationModel::SkinProgressAdd(20);
  EXPECT_EQ(ApplicationModel::CurrentSkinProgress(), 100);
  EXPECT_EQ(store->writes, (Writes{{"CurrentSkinProgress", 100}, {"CurrentSkinProgress", 100}}));
}

TEST_F(ModelTest, StepTableAndAdditionsPerCar) {
  struct Cycle {
    int step;
    int additions;
    int next_step;
  };
  const std::vector<Cycle> cycles = {
      {40, 3, 20}, {20, 5, 15}, {15, 7, 10}, {10, 10, 10}, {10, 10, 10}};
  for (const Cycle& cycle : cycles) {
    SCOPED_TRACE("step " + std::to_string(cycle.step));
    ASSERT_EQ(ApplicationModel::CurrentSkinProgressAdd(), cycle.step);
    int additions = 0;
    while (ApplicationModel::SkinProgressAdd() < 100) ++additions;
    EXPECT_EQ(additions + 1, cycle.additions);
    store->writes.clear();
    ApplicationModel::RestSkinProgress();
    EXPECT_EQ(ApplicationModel::CurrentSkinProgress(), 0);
    EXPECT_EQ(store->writes,
              (Writes{{"CurrentSkinProgress", 0}, {"CurrentSkinProgressAdd", cycle.next_step}}));
  }
  ApplicationModel::CurrentSkinProgressAdd().Set(25);  // any other value
  ApplicationModel::RestSkinProgress();
  EXPECT_EQ(ApplicationModel::CurrentSkinProgressAdd(), 10);
}

TEST_F(ModelTest, BonusAdditionsShortenTheWay) {
  ApplicationModel::SkinProgressAdd();    // 40
  ApplicationModel::SkinProgressAdd(20);  // 60
  EXPECT_EQ(ApplicationModel::SkinProgressAdd(), 100);
}

// >> switches

TEST_F(ModelTest, SwitchesToggleAndAreStoredWithoutEvents) {
  ApplicationModel::ChangeMusic();
  EXPECT_FALSE(ApplicationModel::MusicOn());
  ApplicationModel::ChangeVibrate();
  EXPECT_FALSE(ApplicationModel::VibrateOn());
  ApplicationModel::ChangeMusic();
  EXPECT_TRUE(ApplicationModel::MusicOn());
  EXPECT_EQ(store->writes, (Writes{{"IsMusicOn", 0}, {"IsVibrated", 0}, {"IsMusicOn", 1}}));
  EXPECT_TRUE(hub->lines.empty());
  ApplicationModel::IsVibrated().Set(5);  // only 1 means on; anything else toggles to 0
  EXPECT_FALSE(ApplicationModel::VibrateOn());
  ApplicationModel::ChangeVibrate();
  EXPECT_EQ(ApplicationModel::IsVibrated(), 0);
}

// >> resources

TEST(ModelResources, CarsAndTrailsLoadFromTheirCataloguePaths) {
  testing_support::TempDir content;
  const char* node = R"({"name": "Car", "position": [0, 1, 0]})";
  testing_support::WriteFile(content.path() / "Skin" / "Skin_4.json", node);
  testing_support::WriteFile(content.path() / "Skin" / "Skin_19.json", node);
  testing_support::WriteFile(content.path() / "trails" / "Trail_3.json", node);
  Engine engine({.content_root = content.path()});
  ApplicationModel::ChangeSkin(3);
  ApplicationModel::ChangeTrail(2);
  auto current = ApplicationModel::GetCurrentSkin();
  ASSERT_TRUE(current.ok()) << current.error();
  EXPECT_EQ((*current)->name, "Car");
  EXPECT_TRUE(ApplicationModel::GetSkinById(100).ok());
  auto trail = ApplicationModel::GetCurrentTrail();
  ASSERT_TRUE(trail.ok()) << trail.error();
  auto missing = ApplicationModel::GetSkinById(5);
  ASSERT_FALSE(missing.ok());
  EXPECT_THAT(missing.error(), ::testing::HasSubstr("Skin_6"));
  auto unknown = ApplicationModel::GetSkinById(50);
  ASSERT_FALSE(unknown.ok());
  EXPECT_THAT(unknown.error(), ::testing::HasSubstr("50"));
}

// >> one model per game

TEST(ModelContext, EachEngineHasItsOwnModel) {
  std::vector<int> coins(4);
  std::vector<std::thread> games;
  for (int game = 0; game < 4; ++game) {
    games.emplace_back([game, &coins] {
      Engine engine;
      for (int i = 0; i <= game; ++i) ApplicationModel::ObtainCoin(100);
      ApplicationModel::NextLevel();
      coins[game] = ApplicationModel::CurrentCoin() + ApplicationModel::CurrentLevel();
    });
  }
  for (std::thread& game : games) game.join();
  EXPECT_EQ(coins, (List{101, 201, 301, 401}));

  Engine fresh;
  EXPECT_EQ(ApplicationModel::CurrentCoin(), 0);
}

}  // namespace
