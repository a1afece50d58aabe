/*
 * Drives GameUIManager through screen switches, pop-ups and layout loading, using probe screens
 * that write each hook call to a log as "Name:hook". The fixture's tests register screens in code,
 * run frames of 1/60 s and compare the log, the manager's current type and the screens' canvas
 * groups. Most register their screens before the first frame, because that frame shows the home
 * screen and switches the others off. The last two tests write JSON layouts to a temporary
 * directory instead, and check which ones load and which errors are logged.
 */
#include "game/screens/game_ui_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/screens/game_top_level.h"
#include "platform/backends/headless/headless.h"
#include "platform/core/log.h"
#include "platform/temp_dir.h"
#include "platform/ui/ui.h"
#include "probe_screen.h"

using namespace platform;
using namespace platform::ui;
using skidlane::GameUIManager;
using testing_support::ProbeScreen;
using Hooks = std::vector<std::string>;
using T = GameUIManager::UIType;

namespace {

struct ClickCounter {
  int clicks = 0;
  void Clicked() { ++clicks; }
};

class ScreenManagerTest : public ::testing::Test {
 protected:
  ScreenManagerTest() {
    // The tests' pixel numbers rest on this size: the centre is (540, 960), and a slide travels
    // one width, 1080.
    run.SetScreenSize({1080, 1920});
    canvas = &engine.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    manager = &engine.CreateObject("Manager", canvas).AddComponent<GameUIManager>();
  }

  // A 400 x 400 screen at the centre with a button filling it.
  ProbeScreen& AddScreen(const char* name, T type, bool with_group = true,
                         ProbeScreen::Transition transition = ProbeScreen::Transition::kFade) {
    SceneObject& object = engine.CreateObject(name, canvas);
    object.AddComponent<RectTransform>().size = {400, 400};
    // Comes before the ProbeScreen so that the screen finds this group; a screen without one is
    // given its own, which takes no touches.
    if (with_group) object.AddComponent<CanvasGroup>();
    SceneObject& button = engine.CreateObject("Button", &object);
    button.AddComponent<Image>();
    button.AddComponent<Button>().clicked.Add(&counter, &ClickCounter::Clicked);
    ProbeScreen& screen = object.AddComponent<ProbeScreen>();
    screen.log = &hooks;
    screen.transition = transition;
    // With _NONE the manager never hears of the screen, so it neither shows it nor switches it
    // off.
    if (type != T::_NONE) manager->RegisterUI(type, &screen);
    return screen;
  }

  // Counts only the clicks from this tap. The buttons of all screens lie at the centre and share
  // one counter, so the result tells how many took the tap, not which.
  int TapCentre() {
    const int before = counter.clicks;
    run.Tap({540, 960});
    return counter.clicks - before;
  }

  Engine engine;
  HeadlessRunner run{engine};
  SceneObject* canvas = nullptr;
  GameUIManager* manager = nullptr;
  // One log for all screens, so that the order of hooks between two screens can be checked as
  // well.
  Hooks hooks;
  ClickCounter counter;
};

// The menu is registered last and still comes up, so the start screen is chosen by type and not by
// order of registration.
TEST_F(ScreenManagerTest, StartUpShowsTheHomeScreenAndSwitchesOffTheOthersWithoutHooks) {
  ProbeScreen& ingame = AddScreen("InGame", T::_INGAME);
  ProbeScreen& skin = AddScreen("Skin", T::_SKIN);
  ProbeScreen& menu = AddScreen("Menu", T::_MENU);
  run.Frame();
  EXPECT_EQ(hooks, (Hooks{"Menu:init", "Menu:show"}));
  EXPECT_EQ(manager->m_CurrentType, T::_MENU);
  EXPECT_FALSE(ingame.Object().ActiveSelf());
  EXPECT_FALSE(skin.Object().ActiveSelf());
  EXPECT_FALSE(ingame.m_Inited);  // their first frame never came
  EXPECT_TRUE(menu.m_SelfShowed);
  EXPECT_EQ(GameUIManager::Instance(), manager);

  // A second manager leaves the first in place.
  GameUIManager& second = engine.CreateObject("Second").AddComponent<GameUIManager>();
  EXPECT_EQ(GameUIManager::Instance(), manager);
  (void)second;
}

TEST_F(ScreenManagerTest, SwitchingFadesTheOldScreenOutAndTheNewOneInOverAFifthOfASecond) {
  ProbeScreen& menu = AddScreen("Menu", T::_MENU);
  ProbeScreen& ingame = AddScreen("InGame", T::_INGAME);
  run.Frame();
  // Outlasts the menu's own 0.2 s opening fade, so that the switch below starts from a fully open
  // screen.
  run.Seconds(0.25f);
  ASSERT_TRUE(menu.m_CanvasGroup->interactable);
  ASSERT_FLOAT_EQ(menu.m_CanvasGroup->alpha, 1);
  hooks.clear();

  manager->ShowUI(T::_MENU);  // the current type again: nothing at all
  EXPECT_EQ(hooks, (Hooks{}));
  EXPECT_FLOAT_EQ(menu.m_CanvasGroup->alpha, 1);

  manager->ShowUI(T::_INGAME);
  // The old screen's hide comes before the new one's init and show, all within the ShowUI call and
  // before any frame runs.
  EXPECT_EQ(hooks, (Hooks{"Menu:hide", "InGame:init", "InGame:show"}));
  EXPECT_EQ(manager->m_CurrentType, T::_INGAME);
  // A pending type exists only during a switch; once ShowUI has returned it is _NONE again.
  EXPECT_EQ(manager->m_NextType, T::_NONE);
  EXPECT_FALSE(menu.m_SelfShowed);
  EXPECT_FALSE(menu.m_CanvasGroup->interactable);
  EXPECT_TRUE(ingame.Object().ActiveSelf());
  EXPECT_FLOAT_EQ(ingame.m_CanvasGroup->alpha, 0);
  EXPECT_FALSE(ingame.m_CanvasGroup->interactable);

  run.Frames(6);                                 // 0.1 s
  // Half of the 0.2 s has gone, and out-quad gives 1 - 0.5 * 0.5 = 0.75.
  EXPECT_GT(ingame.m_CanvasGroup->alpha, 0.5f);  // default out-quad: three quarters there
  EXPECT_LT(ingame.m_CanvasGroup->alpha, 1);
  EXPECT_LT(menu.m_CanvasGroup->alpha, 0.5f);
  // 6 + 5 frames are 0.183 s. The twelfth reaches 0.2 s, and in that one frame the new screen
  // becomes interactable and the old one is switched off.
  run.Frames(5);  // one frame short of 0.2 s
  EXPECT_FALSE(ingame.m_CanvasGroup->interactable);
  EXPECT_TRUE(menu.Object().ActiveSelf());
  run.Frame();
  EXPECT_FLOAT_EQ(ingame.m_CanvasGroup->alpha, 1);
  EXPECT_TRUE(ingame.m_CanvasGroup->interactable);
  EXPECT_FALSE(menu.Object().ActiveSelf());
  EXPECT_EQ(TapCentre(), 1);  // only the in-game screen is there to take it
}

TEST_F(ScreenManagerTest, AFreshScreenTakesNoTapsUntilItsFadeEnds) {
  AddScreen("Menu", T::_MENU);
  run.Frame();
  EXPECT_EQ(TapCentre(), 0);  // pressed and released within the first 0.2 s
  run.Seconds(0.2f);
  EXPECT_EQ(TapCentre(), 1);
}

TEST_F(ScreenManagerTest, ShowingNoneHidesTheCurrentScreenAndTheNextShowHidesNothing) {
  AddScreen("Menu", T::_MENU);
  AddScreen("Skin", T::_SKIN);
  run.Frame();
  hooks.clear();
  manager->ShowUI(T::_NONE);
  EXPECT_EQ(hooks, (Hooks{"Menu:hide"}));
  EXPECT_EQ(manager->m_CurrentType, T::_NONE);
  // Nothing is current any more, so this second request adds no further hide to the log.
  manager->ShowUI(T::_NONE);
  manager->ShowUI(T::_SKIN);
  EXPECT_EQ(hooks, (Hooks{"Menu:hide", "Skin:init", "Skin:show"}));
  EXPECT_EQ(manager->m_CurrentType, T::_SKIN);
}

TEST_F(ScreenManagerTest, APopUpShowsOverTheCurrentScreenAndIsNotRestartedWhileShown) {
  AddScreen("Menu", T::_MENU);
  ProbeScreen& praise =
      AddScreen("Praise", T::_PARKINGCOMPLETE, true, ProbeScreen::Transition::kOwn);
  run.Frame();
  hooks.clear();
  manager->ShowPopUp(T::_PARKINGCOMPLETE);
  manager->ShowPopUp(T::_PARKINGCOMPLETE);  // the previous praise is still up
  manager->ShowPopUp(T::_NONE);
  EXPECT_EQ(hooks, (Hooks{"Praise:init", "Praise:show"}));
  // A pop-up does not become the current type, so a later ShowUI would still hide the menu and not
  // the praise.
  EXPECT_EQ(manager->m_CurrentType, T::_MENU);
  praise.DidHideUI();  // the pop-up ends itself
  manager->ShowPopUp(T::_PARKINGCOMPLETE);
  // The second show has no init before it: a screen is initialised once, however often it is
  // shown.
  EXPECT_EQ(hooks, (Hooks{"Praise:init", "Praise:show", "Praise:hide", "Praise:show"}));
  EXPECT_EQ(manager->m_CurrentType, T::_MENU);
}

TEST_F(ScreenManagerTest, ARequestFromInsideAShowHookShowsNothingAndTheOuterOneCompletes) {
  AddScreen("Menu", T::_MENU);
  ProbeScreen& ingame = AddScreen("InGame", T::_INGAME);
  AddScreen("Skin", T::_SKIN);
  run.Frame();
  hooks.clear();
  // The hook runs while the outer ShowUI is still at work, so this request arrives in the middle
  // of a switch.
  ingame.on_show = [&] { manager->ShowUI(T::_SKIN); };
  manager->ShowUI(T::_INGAME);
  // No Skin entry: the inner request is dropped, not kept for later, and m_NextType is left at
  // _NONE.
  EXPECT_EQ(hooks, (Hooks{"Menu:hide", "InGame:init", "InGame:show"}));
  EXPECT_EQ(manager->m_CurrentType, T::_INGAME);
  EXPECT_EQ(manager->m_NextType, T::_NONE);
  ingame.on_show = nullptr;
  manager->ShowUI(T::_SKIN);  // the table knows what is current, so the in-game screen goes
  EXPECT_EQ(hooks, (Hooks{"Menu:hide", "InGame:init", "InGame:show", "InGame:hide", "Skin:init",
                          "Skin:show"}));
}

TEST_F(ScreenManagerTest, ATypeWithoutAScreenIsIgnored) {
  ProbeScreen& menu = AddScreen("Menu", T::_MENU);
  run.Frame();
  hooks.clear();
  manager->ShowUI(T::_CHEST);
  manager->ShowPopUp(T::_DAILY);
  EXPECT_EQ(hooks, (Hooks{}));
  EXPECT_EQ(manager->m_CurrentType, T::_MENU);
  EXPECT_TRUE(menu.m_SelfShowed);
  bool continued = false;
  manager->JingXiPopUpTry([&] { continued = true; });  // no surprise pop-up: the flow goes on
  // No frame has run since the call, so the callback was invoked directly inside it.
  EXPECT_TRUE(continued);
}

TEST_F(ScreenManagerTest, AScreenWithoutACanvasGroupGetsOneThatTakesNoTouches) {
  // Left unregistered, since the manager would switch a registered screen off before its first
  // active frame.
  ProbeScreen& loose = AddScreen("Loose", T::_NONE, /*with_group=*/false);
  run.Frame();  // its first active frame initialises it
  EXPECT_EQ(hooks, (Hooks{"Loose:init"}));
  ASSERT_NE(loose.m_CanvasGroup, nullptr);
  EXPECT_FLOAT_EQ(loose.m_CanvasGroup->alpha, 1);
  EXPECT_FALSE(loose.m_CanvasGroup->interactable);
  EXPECT_FALSE(loose.m_CanvasGroup->blocks_touches);
  EXPECT_FALSE(loose.m_CanvasGroup->ignore_parent_groups);
  engine.Destroy(loose.Object());

  AddScreen("Menu", T::_MENU, /*with_group=*/false);
  run.Frame();
  run.Seconds(0.3f);
  EXPECT_EQ(TapCentre(), 0);  // the fades change alpha and interactability only
  // A tap count of 0 could also come from a button that is not interactable. An empty hit list
  // shows that touches pass the screen by altogether.
  EXPECT_TRUE(HitTest(engine, {540, 960}).empty());
}

TEST_F(ScreenManagerTest, ReopeningAScreenDuringItsCloseKeepsItOpen) {
  ProbeScreen& menu = AddScreen("Menu", T::_MENU);
  ProbeScreen& ingame = AddScreen("InGame", T::_INGAME);
  run.Frame();
  run.Seconds(0.25f);
  manager->ShowUI(T::_INGAME);
  run.Frames(6);
  manager->ShowUI(T::_MENU);  // 0.1 s into the menu's close and the in-game screen's open
  // The interrupted close had 0.1 s left and the new fade needs 0.2 s. After 0.3 s both times are
  // past, so a leftover close would by now have switched the menu off.
  run.Seconds(0.3f);
  EXPECT_TRUE(menu.Object().ActiveSelf());
  EXPECT_FLOAT_EQ(menu.m_CanvasGroup->alpha, 1);
  EXPECT_TRUE(menu.m_CanvasGroup->interactable);
  EXPECT_FALSE(ingame.Object().ActiveSelf());
  EXPECT_FALSE(ingame.m_CanvasGroup->interactable);
}

TEST_F(ScreenManagerTest, TheSlideComesInFromTheRightAndLeavesToTheLeft) {
  AddScreen("Menu", T::_MENU);
  ProbeScreen& side = AddScreen("Side", T::_SKIN, true, ProbeScreen::Transition::kSlide);
  run.Frame();
  EXPECT_FLOAT_EQ(side.m_DefaultPos.x, 540);  // pixels, taken when it was created
  manager->ShowUI(T::_SKIN);
  // The slide starts one screen width to the right, at 1620, and is placed there at once, before
  // any frame runs.
  EXPECT_NEAR(ScreenPosition(side.Object()).x, 540 + 1080, 1e-3);
  EXPECT_TRUE(side.m_SelfShowed);
  run.Seconds(0.2f);
  EXPECT_NEAR(ScreenPosition(side.Object()).x, 540, 1e-3);
  manager->ShowUI(T::_MENU);
  // The flag drops as soon as the slide out begins, while the object stays active until the slide
  // ends, 12 frames later.
  EXPECT_FALSE(side.m_SelfShowed);
  run.Frames(11);
  EXPECT_TRUE(side.Object().ActiveSelf());
  run.Frame();
  EXPECT_NEAR(ScreenPosition(side.Object()).x, 540 - 1080, 1e-3);
  EXPECT_FALSE(side.Object().ActiveSelf());
}

TEST(ScreenLayouts, AFailedScreenLayoutIsReportedOnceAndTheRestRuns) {
  testing_support::TempDir content;
  // Names are given without the extension, as the layouts refer to each other; the file's place
  // under the content root makes up the rest.
  const auto write = [&](const char* name, const std::string& json) {
    testing_support::WriteFile(content.path() / (std::string(name) + ".json"), json);
  };
  write("ui/Menu",
        R"({"name": "Menu", "components": [{"type": "CanvasGroup"}, {"type": "ProbeScreen"}]})");
  write("ui/Broken", R"({"name": "Broken", "components": [{"type": "ProbeScreen", "speed": 3}]})");
  write("ui/Plain", R"({"name": "Plain", "components": [{"type": "CanvasGroup"}]})");
  // Three entries fail in different ways: an unknown field, a file that does not exist, and a root
  // without a screen. The good one stands last, so it loads only if the failures before it do not
  // end the loop.
  write("ui/Game", R"({"name": "Game", "components": [{"type": "Canvas"},
    {"type": "GameUIManager", "screen_layouts": [{"type": "_LEVELFAIL", "layout": "ui/Broken"},
                                                 {"type": "_SKIN", "layout": "ui/Missing"},
                                                 {"type": "_CHEST", "layout": "ui/Plain"},
                                                 {"type": "_MENU", "layout": "ui/Menu"}]}]})");
  std::vector<std::string> errors;
  // Keeps error lines only. The sink refers to the local `errors`, so it has to be taken out
  // before that vector goes.
  platform::Log::SetSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::kError) errors.emplace_back(line);
  });
  {
    // The engine lives in an inner scope, so errors logged while it shuts down are counted too.
    Engine engine({.content_root = content.path()});
    HeadlessRunner run(engine);
    Result<SceneObject*> game = engine.Instantiate("ui/Game");
    ASSERT_TRUE(game) << game.error();
    run.Frames(3);
    GameUIManager* manager = GameUIManager::Instance();
    ASSERT_NE(manager, nullptr);
    // Only the menu made it into the table; failed layouts leave no entry behind.
    EXPECT_EQ(manager->m_UIInfo.size(), 1u);
    EXPECT_EQ(manager->m_CurrentType, T::_MENU);
    manager->ShowUI(T::_LEVELFAIL);  // its layout failed: the request is ignored
    EXPECT_EQ(manager->m_CurrentType, T::_MENU);
    // Further frames after the ignored request, so that a failure reported again would push the
    // count above three.
    run.Frames(3);
  }
  platform::Log::SetSink(nullptr);
  ASSERT_EQ(errors.size(), 3u);
  // The errors come in the order of the layout list, so each index matches one bad entry.
  EXPECT_NE(
      errors[0].find("ui/Broken: node '(root)': component ProbeScreen: unknown field 'speed'"),
      std::string::npos)
      << errors[0];
  EXPECT_NE(errors[1].find("ui/Missing"), std::string::npos) << errors[1];
  EXPECT_NE(errors[2].find("ui/Plain: the root object carries no screen"), std::string::npos)
      << errors[2];
}

}  // namespace

namespace {

// Overlay layouts load after the screens and fill the overlay references they carry; one that
// fails is reported and leaves its reference unset, so its forwarding does nothing.
TEST(ScreenLayouts, OverlayLayoutsFillTheirReferencesAfterTheScreens) {
  testing_support::TempDir content;
  const auto write = [&](const char* name, const std::string& json) {
    testing_support::WriteFile(content.path() / (std::string(name) + ".json"), json);
  };
  write("ui/Menu",
        R"({"name": "Menu", "components": [{"type": "CanvasGroup"}, {"type": "ProbeScreen"}]})");
  write("ui/Bar",
        R"({"name": "Bar", "components": [{"type": "CanvasGroup"}, {"type": "GameTopLevel"}]})");
  // The missing overlay is listed first, so the bar shows that loading carries on after a failure.
  write("ui/Game", R"({"name": "Game", "components": [{"type": "Canvas"},
    {"type": "GameUIManager", "screen_layouts": [{"type": "_MENU", "layout": "ui/Menu"}],
     "overlay_layouts": ["ui/NoSuchPage", "ui/Bar"]}]})");
  std::vector<std::string> errors;
  platform::Log::SetSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::kError) errors.emplace_back(line);
  });
  {
    Engine engine({.content_root = content.path()});
    HeadlessRunner run(engine);
    Result<SceneObject*> game = engine.Instantiate("ui/Game");
    ASSERT_TRUE(game) << game.error();
    run.Frames(2);
    GameUIManager* manager = GameUIManager::Instance();
    ASSERT_NE(manager->gameTopLevel, nullptr);
    EXPECT_EQ(manager->gameTopLevel->Object().Name(), "Bar");
    // A higher index under the shared parent: the bar comes after the menu among its siblings.
    EXPECT_GT(manager->gameTopLevel->Object().SiblingIndex(),
              manager->m_UIInfo[0].ui->Object().SiblingIndex());
    EXPECT_EQ(manager->newSkinPage, nullptr);
    // With the reference unset, both calls must return quietly; an error logged here would break
    // the count of one below.
    manager->NewSkinPageShow(0);  // nothing to forward to
    manager->NewSkinPageHide();
  }
  platform::Log::SetSink(nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("overlay layout ui/NoSuchPage"), std::string::npos) << errors[0];
}

}  // namespace
