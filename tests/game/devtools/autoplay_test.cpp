// The autoplay on the shipped levels: it plays from the saved progress, retries misses from the
// fail screen, and taps through the screens after a win, offers first.
#include "game/devtools/autoplay.h"

#include <gtest/gtest.h>

#include "game/gameplay/game_manager.h"
#include "game/screens/game_ui_manager.h"
#include "game/screens/ui_base.h"
#include "game/services/progress/application_model.h"
#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/core/template.h"
#include "platform/ui/ui.h"
#include "support/game_harness.h"

using skidlane::ApplicationModel;
using skidlane::Autoplay;
using skidlane::AutoplayLine;
using skidlane::AutoplayOptions;
using skidlane::ButtonRole;
using testing_support::GameHarness;

namespace {

// A stand-in level-complete screen with an offer, a decline, the garage and the way on.
class AutoplayTestScreen : public skidlane::UIBase {
 public:
  void DidInitUI() override {}
  // Moves the saved progress on as soon as the screen shows, before any button is tapped.
  void DidShowUI() override {
    ApplicationModel::NextLevel();  // as the real screen does when it is prepared
    m_SelfShowed = true;
    Object().SetActive(true);
  }
  void DidHideUI() override {
    m_SelfShowed = false;
    Object().SetActive(false);
  }
  // The first three handlers only record the tap. The way on also starts the next level, so the
  // run can leave this screen only through it.
  void OnBonusBtnClick() { pressed.push_back("bonus"); }
  void OnNoThanksBtnClick() { pressed.push_back("no thanks"); }
  void OnSkinBtnClick() { pressed.push_back("garage"); }
  void OnNextLevelBtnClick() {
    pressed.push_back("next");
    skidlane::GameManager::Instance()->GameInit(true);
  }
  // Taps in the order they arrive, which is what the test compares.
  std::vector<std::string> pressed;
};
// The layout below names the component and its methods as strings, so they have to be registered
// to be found.
SKIDLANE_COMPONENT(AutoplayTestScreen);
SKIDLANE_UI_ACTION(AutoplayTestScreen, OnBonusBtnClick);
SKIDLANE_UI_ACTION(AutoplayTestScreen, OnNoThanksBtnClick);
SKIDLANE_UI_ACTION(AutoplayTestScreen, OnSkinBtnClick);
SKIDLANE_UI_ACTION(AutoplayTestScreen, OnNextLevelBtnClick);

// Builds one button whose click calls the given method of the test screen. The name and method go
// into the JSON unescaped, so they must not contain quotes or backslashes.
std::string ButtonJson(const char* name, int x, int y, const char* method) {
  return std::string(R"({"name": ")") + name + R"(", "position": [)" + std::to_string(x) + ", " +
         std::to_string(y) +
         R"(, 0], "components": [{"type": "RectTransform", "size": [300, 160]}, {"type": "Image"},
            {"type": "Button", "on_click": [{"component": "AutoplayTestScreen", "method": ")" +
         method + R"("}]}]})";
}

TEST(Autoplay, PlaysTheSavedLevelsAndTapsOffersBeforeTheWayOn) {
  GameHarness game("", {1080, 1920}, 0);  // the shipped Level1_1, then Level1_2
  skidlane::GameUIManager& ui = *skidlane::GameUIManager::Instance();
  // The garage comes first among the children and the offer last, so tapping in layout order would
  // fail the test: the choice has to come from what each button does. The positions keep the 300
  // by 160 buttons from overlapping.
  const std::string layout = R"({"name": "TestComplete", "active": false, "components": [
      {"type": "RectTransform", "anchor": "stretch", "size": [0, 0]}, {"type": "CanvasGroup"},
      {"type": "AutoplayTestScreen"}], "children": [)" +
                             ButtonJson("Garage", -300, -500, "OnSkinBtnClick") + ", " +
                             ButtonJson("Decline", 300, -500, "OnNoThanksBtnClick") + ", " +
                             ButtonJson("Next", 0, -200, "OnNextLevelBtnClick") + ", " +
                             ButtonJson("Bonus", 0, 200, "OnBonusBtnClick") + "]}";
  // Parsed from text and built under the UI manager's object, so the screen sits among the game's
  // own screens.
  auto node = platform::Resources::ParseTemplate(layout, "TestComplete");
  ASSERT_TRUE(node) << node.error();
  auto made = game.GetEngine().Instantiate(*node, &ui.Object(), "TestComplete");
  ASSERT_TRUE(made) << made.error();
  auto* screen = (*made)->GetComponent<AutoplayTestScreen>();
  // The stand-in takes the level-complete screen's place; no surprise offer comes between.
  for (auto& entry : ui.m_UIInfo)
    if (entry.type == skidlane::GameUIManager::UIType::_LEVELCOMPLETE) entry.ui = screen;
  // Far above the levels this run reaches.
  ApplicationModel::JingXiLevel() = 1000;

  std::vector<AutoplayLine> reported;
  AutoplayOptions options;
  options.levels = 2;
  const auto lines =
      Autoplay(game.GetEngine(), options, [&](const AutoplayLine& l) { reported.push_back(l); });
  ASSERT_EQ(lines.size(), 2u);
  // The callback gets each line as well as the returned list.
  EXPECT_EQ(reported.size(), 2u);
  EXPECT_EQ(lines[0].level, "Level1_1");
  EXPECT_EQ(lines[1].level, "Level1_2");
  for (const AutoplayLine& line : lines) {
    EXPECT_TRUE(line.won) << skidlane::FormatAutoplayLine(line);
    // Only a lower bound; the text check at the end is what holds Level1_1 to exactly one shot.
    EXPECT_GE(line.shots, line.level == "Level1_1" ? 1 : 2);
    // The offer is tapped once and then the way on. The decline and the garage are on the screen
    // too, but must stay untouched.
    EXPECT_EQ(line.taps, (std::vector<std::string>{"AutoplayTestScreen.OnBonusBtnClick",
                                                   "AutoplayTestScreen.OnNextLevelBtnClick"}));
  }
  // The same taps seen from the screen's side, which shows that the clicks reached their handlers
  // and were not just reported.
  EXPECT_EQ(screen->pressed, (std::vector<std::string>{"bonus", "next", "bonus", "next"}));
  // Progress starts at 0 and moves once for each win: 0 to 1, then 1 to 2.
  EXPECT_EQ(ApplicationModel::CurrentLevel(), 2);
  // The run ends on the home screen of the next level.
  EXPECT_EQ(ui.m_CurrentType, skidlane::GameUIManager::UIType::_MENU);
  EXPECT_NE(skidlane::FormatAutoplayLine(lines[0]).find("Level1_1: 1 shot, won"), std::string::npos)
      << skidlane::FormatAutoplayLine(lines[0]);
}

TEST(Autoplay, StopsAtALevelThatDoesNotBuild) {
  GameHarness game("Broken_SlotWithoutTrigger", {1080, 1920}, 123);  // in place of "Level3_4"
  AutoplayOptions options;
  options.levels = 3;
  const auto lines = Autoplay(game.GetEngine(), options);
  // Three levels were asked for, but the run ends at the first that cannot be loaded, and that
  // level still gets its line.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_FALSE(lines[0].won);
  EXPECT_EQ(lines[0].shots, 0);
  // The game's copy does not load (the solver, with an engine of its own, reads the shipped file).
  EXPECT_NE(lines[0].result.find("cannot be loaded"), std::string::npos) << lines[0].result;
  // The saved progress stays where it was, so a level that fails to load is not skipped.
  EXPECT_EQ(ApplicationModel::CurrentLevel(), 123);
}

// What the solver plans wins in the game on the first try: the first part, fired after the
// home screen's first touch, and the second, whose sliding block has been moving since the
// level started. Solving and playing the level takes a few seconds.
TEST(Autoplay, EveryPlannedShotParksOnTheFirstTry) {
  GameHarness game("", {1080, 1920}, 6);  // the shipped Level1_7
  AutoplayOptions options;
  options.levels = 1;
  options.solve.positions = 41;
  const auto lines = Autoplay(game.GetEngine(), options);
  ASSERT_EQ(lines.size(), 1u);
  const AutoplayLine& line = lines[0];
  EXPECT_EQ(line.level, "Level1_7");
  EXPECT_TRUE(line.won) << skidlane::FormatAutoplayLine(line);
  EXPECT_TRUE(line.misses.empty()) << skidlane::FormatAutoplayLine(line);
  EXPECT_EQ(line.shots, 2) << skidlane::FormatAutoplayLine(line);
}

TEST(Autoplay, KnowsWhichButtonsLeadOn) {
  // The role is read from the method's name alone. Declining has a role apart from leading on,
  // which lets the run above leave "No thanks" alone while a next button is there. Garage, back,
  // buying, sound and retry are to be avoided, as none of them leads on to the next level.
  const std::vector<std::pair<std::string, ButtonRole>> cases = {
      {"OnGetBtnClick", ButtonRole::kOffer},        {"OnOpenBtnClick", ButtonRole::kOffer},
      {"OnBonusBtnClick", ButtonRole::kOffer},      {"OnNextLevelBtnClick", ButtonRole::kOnward},
      {"OnNextStepBtnClick", ButtonRole::kOnward},  {"OnNextBtnClick", ButtonRole::kOnward},
      {"OnNoThanksBtnClick", ButtonRole::kDecline}, {"OnLoseBtnClick", ButtonRole::kDecline},
      {"OnCloseBtnClick", ButtonRole::kDecline},    {"OnSkinBtnClick", ButtonRole::kAvoid},
      {"OnBackBtnClick", ButtonRole::kAvoid},       {"OnBuyCarBtnClick", ButtonRole::kAvoid},
      {"OnSoundButtonClick", ButtonRole::kAvoid},   {"OnRetryBtnClick", ButtonRole::kAvoid},
  };
  for (const auto& [method, role] : cases)
    EXPECT_EQ(skidlane::RoleOfMethod(method), role) << method;
}

}  // namespace
