// What makes the game behave like a desktop program, on the real game headless: back on the
// home screen asks to quit, "start over" empties the progress and its last good copy, the
// language can be chosen, and the home hint follows what the player uses.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "game/app/game_app.h"
#include "game/screens/game_ui_manager.h"
#include "game/screens/preview_container.h"
#include "game/screens/quit_pop_up.h"
#include "game/screens/setting_pop_up_controller.h"
#include "game/services/language_helper.h"
#include "game/services/progress/application_model.h"
#include "platform/backends/headless/headless.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/services/services.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store.h"
#include "platform/ui/ui.h"
#include "support/game_harness.h"

namespace {

namespace fs = std::filesystem;
using platform::Key;
using platform::Services;
using skidlane::ApplicationModel;
using skidlane::GameUIManager;
using skidlane::LanguageHelper;
using testing_support::GameHarness;

// Looks the manager up on each call instead of keeping it: start over and a new language build the
// scene again, and a reference taken before that would point at the old screens. The result is
// dereferenced unchecked, so a built scene is a precondition.
GameUIManager& Screens() {
  return *GameUIManager::Instance();
}

skidlane::PreviewContainer& Home() {
  return *Screens().Object().GetComponentInChildren<skidlane::PreviewContainer>();
}

// Press and release are both fed before the single frame, so that frame sees a whole key stroke.
// Callers that wait for a pop-up to open or close run extra time themselves.
void PressKey(platform::HeadlessRunner& run, Key key) {
  platform::Input& input = run.GetEngine().GetInput();
  input.FeedKey(key, true);
  input.FeedKey(key, false);
  run.Frames(1);
}

// The centre of a control as drawn, in pixels; nullopt when it is not on screen.
std::optional<platform::Vector2> CentreOf(platform::Engine& engine,
                                          const platform::SceneObject& o) {
  // Items are matched by address and must carry an image, so an object that draws just text, or
  // whose children alone are drawn, gives nullopt.
  for (const platform::ui::UiDrawItem& item : platform::ui::DrawList(engine))
    if (item.object == &o && item.image) return item.bounds.Center();
  return std::nullopt;
}

// Taps the place where the object is drawn instead of calling its handler, so the whole input path
// is exercised. A failed ASSERT returns from this helper alone; the calling test carries on.
void TapObject(platform::HeadlessRunner& run, const platform::SceneObject* object) {
  ASSERT_NE(object, nullptr);
  const std::optional<platform::Vector2> at = CentreOf(run.GetEngine(), *object);
  ASSERT_TRUE(at) << object->Name() << " is not drawn";
  run.Tap(*at);
  run.Frames(1);
}

// A home without a pop-up counts as not shown.
bool QuitShown() {
  const skidlane::PreviewContainer& home = Home();
  return home.quitPopUp && home.quitPopUp->IsOpen();
}

// >> quitting
TEST(QuitFromHome, BackAsksThenBackStaysAndConfirmQuits) {
  GameHarness game("Fixture_One");
  Services& services = Services::Of(game.GetEngine());
  // Without this the back key asks nothing, as the next test checks.
  services.SetCanQuit(true);
  game.Run().Frames(3);
  ASSERT_EQ(Screens().CurrentType(), GameUIManager::UIType::_MENU);

  PressKey(game.Run(), Key::kBack);
  EXPECT_TRUE(QuitShown());
  game.Run().Seconds(0.3f);
  PressKey(game.Run(), Key::kBack);  // the pop-up's own way back: play on
  game.Run().Seconds(0.3f);
  EXPECT_FALSE(QuitShown());
  EXPECT_FALSE(services.QuitRequested());
  EXPECT_EQ(Screens().CurrentType(), GameUIManager::UIType::_MENU);

  PressKey(game.Run(), Key::kBack);
  game.Run().Seconds(0.3f);
  // Fatal, because the confirm key below proves nothing about quitting unless the pop-up is up.
  ASSERT_TRUE(QuitShown());
  PressKey(game.Run(), Key::kConfirm);  // opened by a key, "quit" is the chosen button
  EXPECT_TRUE(services.QuitRequested());
}

// The three cases share one game and their order matters: quitting is still impossible in the
// first, and is switched on for the other two.
TEST(QuitFromHome, NotAskedWhereTheProgramCannotQuitNorOverAPopUpNorDuringAKeyAim) {
  GameHarness game("Fixture_One");
  game.Run().Frames(3);
  PressKey(game.Run(), Key::kBack);  // a browser tab: nothing to ask
  EXPECT_FALSE(QuitShown());

  // From here on quitting is possible, so it is the open settings, and later the key aim, that
  // must hold the question back.
  Services::Of(game.GetEngine()).SetCanQuit(true);
  Screens().SettingPopUpHomeShow();
  game.Run().Seconds(0.3f);
  PressKey(game.Run(), Key::kBack);  // closes the settings, and only that
  game.Run().Seconds(0.3f);
  EXPECT_FALSE(QuitShown());
  EXPECT_FALSE(Screens().setting->Object().ActiveSelf());

  PressKey(game.Run(), Key::kRight);  // a key aim starts the level; back puts the aim away
  PressKey(game.Run(), Key::kBack);
  EXPECT_FALSE(QuitShown());
}

TEST(QuitFromHome, APointerPressOnThePopUpDoesNotStartTheLevel) {
  GameHarness game("Fixture_One");
  Services::Of(game.GetEngine()).SetCanQuit(true);
  game.Run().Frames(3);
  PressKey(game.Run(), Key::kBack);
  game.Run().Seconds(0.3f);
  ASSERT_TRUE(QuitShown());
  game.Run().Tap({100, 100});  // the dim around the panel
  game.Run().Frames(2);
  EXPECT_EQ(Screens().CurrentType(), GameUIManager::UIType::_MENU);
  // A missing button reaches TapObject as nullptr and is reported there as a test failure instead
  // of being dereferenced here.
  TapObject(game.Run(),
            Home().quitPopUp->playOnButton ? &Home().quitPopUp->playOnButton->Object() : nullptr);
  game.Run().Seconds(0.3f);
  EXPECT_FALSE(QuitShown());
  EXPECT_FALSE(Services::Of(game.GetEngine()).QuitRequested());
}

// >> starting over
struct SaveDir {
  // Seed and test name keep the folders of different tests apart; seed 0 in a test named Foo gives
  // "skidlane-start-over-0-Foo". current_test_info() is null outside a running test, so a SaveDir
  // must be created inside one.
  fs::path path =
      fs::temp_directory_path() /
      ("skidlane-start-over-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
       "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  SaveDir() {
    // Two runs with the same seed share the folder, and a run that crashed never reached the
    // destructor, so leftovers are cleared before use.
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~SaveDir() { fs::remove_all(path); }
};

TEST(StartOver, ClearsProgressAndItsGoodCopyAndKeepsTheSettings) {
  // Declared first and so destroyed last, after the engine and the stores opened on files in this
  // folder.
  SaveDir dir;
  {
    // Engine and runner end with this block, so the game is no longer running when its files are
    // examined below.
    platform::Engine engine;
    platform::HeadlessRunner run(engine);
    platform::StoreOpening opened = platform::OpenSettingsStore({dir.path, {}});
    // The checks on files after the block mean nothing for a store that does not reach the disk.
    ASSERT_TRUE(opened.store->persistent());
    // The store goes in before the game is built, so the game starts from the values seeded below.
    // After the move it is reached through the services.
    Services::Of(engine).SetStore(std::move(opened.store));
    platform::SettingsStore& store = Services::Of(engine).GetStore();
    // The seeded progress differs from a fresh start, so a reset shows: level 12, coins 3400 and
    // skin 2 must all become 0, while music off and French must survive.
    store.SetInt("CurrentLevel", 12);
    store.SetInt("CurrentCoin", 3400);
    store.SetText("SkinCostGotLst", "[0,1,2]");
    store.SetInt("CurrentSkinId", 2);
    store.SetInt("IsMusicOn", 0);
    store.SetText(LanguageHelper::kChoiceKey, "fr");
    store.SafePoint();  // the good copy holds the progress too
    skidlane::BuildPersistentObjects(engine);
    ASSERT_TRUE(skidlane::BuildGameScene(engine));
    run.Frames(3);
    // Proves that the game reads the seeded store; otherwise the zeros checked later could pass
    // without anything being cleared.
    ASSERT_EQ(ApplicationModel::CurrentLevel(), 12);

    Screens().SettingPopUpHomeShow();
    run.Seconds(0.3f);
    skidlane::SettingPopUpController& settings = *Screens().setting;
    TapObject(run, settings.StartOverBtn);
    ASSERT_TRUE(settings.Confirm->ActiveInHierarchy()) << "start over asks first";
    TapObject(run, settings.Confirm->Find("Panel/Cancel"));
    EXPECT_FALSE(settings.Confirm->ActiveSelf());
    EXPECT_EQ(store.GetInt("CurrentLevel"), 12) << "cancelled: nothing lost";

    TapObject(run, settings.StartOverBtn);
    TapObject(run, settings.Confirm->Find("Panel/StartOver"));
    run.Seconds(0.5f);  // the game scene is built again and takes over
    // The settings reference above belongs to the replaced scene and must not be used from here
    // on; Screens() finds the new one.
    ASSERT_NE(GameUIManager::Instance(), nullptr);
    EXPECT_EQ(Screens().CurrentType(), GameUIManager::UIType::_MENU);
    EXPECT_EQ(ApplicationModel::CurrentLevel(), 0);
    EXPECT_EQ(ApplicationModel::CurrentCoin(), 0);
    EXPECT_EQ(ApplicationModel::CurrentSkinId(), 0);
    EXPECT_FALSE(ApplicationModel::MusicOn()) << "settings stay";
    EXPECT_EQ(LanguageHelper::Chosen(), "fr");
    EXPECT_EQ(Services::Of(engine).GetTranslations().locale(), "fr");
  }
  // The good copy no longer brings the progress back, and still holds the settings.
  const fs::path good = dir.path / (std::string(platform::kSettingsFileName) +
                                    std::string(platform::kGoodCopySuffix));
  ASSERT_TRUE(fs::exists(good));
  platform::SqliteStore::Opening copy = platform::SqliteStore::OpenReadOnly(good);
  ASSERT_TRUE(copy.store) << copy.error;
  // Walks the game's own list, so a key added to it is covered here too. The key has to be absent,
  // not merely zero.
  for (const std::string& key : ApplicationModel::ProgressKeys())
    EXPECT_FALSE(copy.store->HasKey(key)) << key;
  EXPECT_EQ(copy.store->GetInt("IsMusicOn"), 0);
  // A lost save is restored from that copy: still a fresh start.
  copy.store.reset();
  fs::remove(dir.path / platform::kSettingsFileName);
  platform::StoreOpening reopened = platform::OpenSettingsStore({dir.path, {}});
  EXPECT_FALSE(reopened.store->HasKey("CurrentLevel"));
  EXPECT_FALSE(reopened.store->HasKey("CurrentCoin"));
}

// >> language
TEST(LanguageChoice, TheRoundGoesFromTheSystemThroughEveryShippedLanguageAndBack) {
  GameHarness game("Fixture_One");
  std::string choice;
  std::vector<std::string> seen;
  // The round ends when NextChoice returns an empty choice, which is recorded as well: ten
  // languages would give eleven entries. The limit of 20 stops a round that never comes back.
  do {
    choice = LanguageHelper::NextChoice(choice);
    seen.push_back(choice);
  } while (!choice.empty() && seen.size() < 20);
  ASSERT_EQ(seen.size(), LanguageHelper::Shipped().size() + 1);
  for (std::size_t i = 0; i < LanguageHelper::Shipped().size(); ++i) {
    const std::string code(LanguageHelper::Shipped()[i].code);
    EXPECT_EQ(seen[i], code);
    EXPECT_TRUE(fs::exists(platform::TranslationTable::FileFor(SKIDLANE_SOURCE_CONTENT, code)))
        << code;
  }
  // Unknown codes are refused, including one shaped like a path, and a refusal leaves the choice
  // as it was.
  EXPECT_FALSE(LanguageHelper::Choose("xx"));
  EXPECT_FALSE(LanguageHelper::Choose("../en"));
  EXPECT_EQ(LanguageHelper::Chosen(), "");
}

TEST(LanguageChoice, ChosenInTheSettingsTheGameIsBuiltAgainInItAndTheChoiceIsKept) {
  GameHarness game("Fixture_One");
  Services& services = Services::Of(game.GetEngine());
  // Set before Install, so that the system choice resolves to German, as the label below shows.
  services.SetSystemLocale("de_DE.UTF-8");
  LanguageHelper::Install(services);
  game.Run().Frames(3);
  Screens().SettingPopUpHomeShow();
  game.Run().Seconds(0.3f);
  skidlane::SettingPopUpController& settings = *Screens().setting;
  EXPECT_EQ(settings.LanguageLabel->text, "Deutsch (SYSTEM)");
  // This pointer and the label serve for three taps, so changing the choice must not rebuild the
  // scene; that waits until the settings are closed.
  const platform::SceneObject* choose = settings.LanguageRow->Find("Choose");
  TapObject(game.Run(), choose);  // English
  EXPECT_EQ(settings.LanguageLabel->text, "English");
  TapObject(game.Run(), choose);
  TapObject(game.Run(), choose);  // German, Spanish
  EXPECT_EQ(settings.LanguageLabel->text, "Español");
  EXPECT_EQ(services.GetStore().GetText(LanguageHelper::kChoiceKey), "es");
  settings.OnCloseButtonClick();
  game.Run().Seconds(0.5f);
  ASSERT_NE(GameUIManager::Instance(), nullptr);
  // Home() is looked up after the rebuild; the settings and the row used above are gone with the
  // old scene.
  const platform::ui::Text* hint = Home().hintText;
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->text, "MANTÉN Y ARRASTRA PARA APUNTAR");
}

// >> hints
TEST(HomeHint, FollowsTouchKeysAndController) {
  GameHarness game("Fixture_One");
  game.Run().Frames(3);
  platform::Input& input = game.GetEngine().GetInput();
  const platform::ui::Text& hint = *Home().hintText;
  EXPECT_EQ(hint.text, "HOLD AND DRAG TO AIM");
  input.FeedKey(Key::kNext, true);
  input.FeedKey(Key::kNext, false);
  game.Run().Frames(2);
  EXPECT_EQ(hint.text, "← → AIM   SPACE SHOOT   ESC QUIT");
  // Quitting is not enabled in this test, so back opens no pop-up, and what counts is the source
  // of the key.
  input.FeedKey(Key::kBack, true, false, platform::InputSource::kController);
  input.FeedKey(Key::kBack, false, false, platform::InputSource::kController);
  game.Run().Frames(2);
  EXPECT_EQ(hint.text, "STICK AIM   A SHOOT   B QUIT");
}

}  // namespace
