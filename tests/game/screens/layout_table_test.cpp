// The screens as drawn, in every language the game ships and on every phone preset: pairs of
// parts that must not meet (texts measured by their glyphs, not their boxes), every button
// inside the safe area, a button the player cannot use greyed, the chest room's lines, and the
// focus ring.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/app/game_app.h"
#include "game/garage/chest_ui_script.h"
#include "game/screens/game_ui_manager.h"
#include "game/screens/preview_container.h"
#include "game/screens/quit_pop_up.h"
#include "game/screens/setting_pop_up_controller.h"
#include "game/services/progress/application_model.h"
#include "game/services/safe_area.h"
#include "platform/backends/headless/headless.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/device/device_presets.h"
#include "platform/render/font.h"
#include "platform/render/ui_mesh.h"
#include "platform/services/services.h"
#include "platform/ui/ui.h"
#include "support/game_harness.h"

namespace {

using skidlane::ApplicationModel;
using skidlane::GameUIManager;
using UIType = GameUIManager::UIType;
using platform::ui::Rect;
using platform::ui::UiDrawItem;

// Each language code with the system locale that must select it. The list is kept by hand, so a
// newly shipped language is covered once it has an entry here.
const std::vector<std::pair<std::string, std::string>> kLocales = {
    {"en", "en_US.UTF-8"}, {"de", "de_DE.UTF-8"}, {"es", "es_ES.UTF-8"}, {"fr", "fr_FR.UTF-8"},
    {"it", "it_IT.UTF-8"}, {"nl", "nl_NL.UTF-8"}, {"pl", "pl_PL.UTF-8"}, {"pt", "pt_PT.UTF-8"},
    {"ru", "ru_RU.UTF-8"}, {"tr", "tr_TR.UTF-8"}};

// Loaded once, on first use, and then shared, since texts are measured for many pairs in each
// language on each preset.
platform::Font& TestFont() {
  static std::unique_ptr<platform::Font> font = [] {
    platform::Result<std::unique_ptr<platform::Font>> loaded =
        platform::Font::Load(platform::kDefaultFontFile);
    EXPECT_TRUE(loaded) << loaded.error();
    return loaded ? std::move(*loaded) : nullptr;
  }();
  return *font;
}

// Climbs from the object to its topmost parent, putting each name in front: Label under Key under
// C1 ends in "C1/Key/Label".
std::string PathOf(const platform::SceneObject& object) {
  std::string path = object.Name();
  for (const platform::SceneObject* o = object.Parent(); o; o = o->Parent())
    path = o->Name() + "/" + path;
  return path;
}

// Matches whole names, because a slash must stand before the suffix: "Safe/Hint" fits
// "Canvas/Safe/Hint" but not "Canvas/UnSafe/Hint", nor a path that is just "Safe/Hint". The size
// test comes first, as the subtractions after it would wrap around on a shorter path.
bool EndsWith(const std::string& path, const std::string& suffix) {
  return path.size() >= suffix.size() + 1 &&
         path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0 &&
         path[path.size() - suffix.size() - 1] == '/';
}

// What an item covers on screen: an image its rectangle, a text its glyphs.
std::optional<Rect> Inked(const UiDrawItem& item) {
  if (item.image) return item.bounds;
  std::vector<platform::UiVertex> vertices;
  platform::AppendTextTriangles(item, TestFont(), vertices);
  // A text without glyphs covers nothing. It has to leave here, because the rectangle below starts
  // from the first vertex.
  if (vertices.empty()) return std::nullopt;
  // Starting from a real vertex instead of zero keeps the screen's origin from being pulled into
  // the rectangle.
  Rect r{vertices.front().position, vertices.front().position};
  for (const platform::UiVertex& v : vertices) {
    r.min = glm::min(r.min, v.position);
    r.max = glm::max(r.max, v.position);
  }
  return r;
}

// The walk begins at the object itself, so the root counts as within itself; a null object gives
// false.
bool Within(const platform::SceneObject* object, const platform::SceneObject& root) {
  for (; object; object = object->Parent())
    if (object == &root) return true;
  return false;
}

// The union of what `root` and everything under it draws; nullopt when none of it is drawn.
std::optional<Rect> ExtentOf(const std::vector<UiDrawItem>& items,
                             const platform::SceneObject& root) {
  std::optional<Rect> all;
  for (const UiDrawItem& item : items) {
    if (!Within(item.object, root)) continue;
    const std::optional<Rect> r = Inked(item);
    if (!r) continue;
    // The first inked item sets the rectangle and later ones widen it: 0..10 and 5..30 along an
    // axis give 0..30.
    all = all ? Rect{glm::min(all->min, r->min), glm::max(all->max, r->max)} : *r;
  }
  return all;
}

// The same for the drawn object whose path ends with `suffix`.
std::optional<Rect> Extent(platform::Engine& engine, const std::string& suffix) {
  const std::vector<UiDrawItem> items = platform::ui::DrawList(engine);
  const platform::SceneObject* root = nullptr;
  // Climbing from the drawn items also finds a group that draws nothing itself, as long as
  // something under it is drawn. The first match in draw order wins; after that the inner loop no
  // longer runs.
  for (const UiDrawItem& item : items)
    for (const platform::SceneObject* o = item.object; o && !root; o = o->Parent())
      if (EndsWith(PathOf(*o), suffix)) root = o;
  if (!root) return std::nullopt;
  return ExtentOf(items, *root);
}

// A gap along one axis is enough, and touching edges count as apart: 0..10 and 10..20 in x do not
// meet, while 0..10 and 9..20 meet if they also overlap in y.
bool Apart(const Rect& a, const Rect& b) {
  return a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y || b.max.y <= a.min.y;
}

// Two path endings as Extent takes them, so each must begin at a whole object name.
struct Pair {
  const char* a;
  const char* b;
};

// Each screen state and the pairs on it that must stay apart.
const std::map<std::string, std::vector<Pair>> kPairs = {
    {"home",
     {{"Safe/Hint", "Safe/SkinBtn"},
      {"Safe/Hint", "Safe/Setting"},
      {"TopBar/Level", "Safe/Setting"}}},
    {"settings",
     {{"Panel/Title", "Panel/Close"},
      {"Language/Name", "Language/Choose"},
      {"Panel/Language", "Panel/StartOverBtn"},
      {"Panel/Vibrate", "Panel/Language"},
      {"StartOverBtn/Label", "Panel/Language"}}},
    {"start over",
     {{"Confirm/Panel/Title", "Confirm/Panel/Body"},
      {"Confirm/Panel/Body", "Confirm/Panel/Cancel"},
      {"Confirm/Panel/Cancel", "Confirm/Panel/StartOver"}}},
    {"quit",
     {{"Quit/Panel/Title", "Quit/Panel/Body"},
      {"Quit/Panel/Body", "Quit/Panel/PlayOn"},
      {"Quit/Panel/PlayOn", "Quit/Panel/Quit"}}},
    {"chest",
     {{"Chest/Title", "Chest/Hint"},
      {"Chest/Hint", "Chest/Prize"},
      {"Chest/Title", "Chest/CoinGroup"}}},
};

// Every button drawn is inside the safe area (a tap catcher over the whole screen aside).
void ExpectButtonsInside(platform::Engine& engine, const std::string& where) {
  // Read from the adaptor's instance, so the scene has to be built before this is called.
  const platform::ScreenRect safe = skidlane::SafeAreaAdaptor::Instance()->SafeArea();
  const platform::Vector2 screen = platform::Services::Of(engine).GetDevice().Info().screen_size;
  std::map<const platform::ui::Button*, Rect> buttons;
  for (const UiDrawItem& item : platform::ui::DrawList(engine)) {
    // Leads from a drawn part to the control it belongs to; the cast gives null for no control and
    // for controls that are not buttons. ControlOf wants a non-const object while the draw list
    // holds const ones, hence the const_cast.
    auto* button = dynamic_cast<platform::ui::Button*>(
        platform::ui::UiSystem::ControlOf(const_cast<platform::SceneObject&>(*item.object)));
    if (!button || !item.image) continue;
    // A button may be drawn by several images. For the second one emplace adds nothing and returns
    // the existing entry, which is then widened to take in both.
    auto [at, added] = buttons.emplace(button, item.bounds);
    if (!added)
      at->second = {glm::min(at->second.min, item.bounds.min),
                    glm::max(at->second.max, item.bounds.max)};
  }
  int checked = 0;
  for (const auto& [button, b] : buttons) {
    const platform::Vector2 size = b.max - b.min;
    // Both sides must reach nine tenths to be skipped: on a 1000 by 2000 screen a 950 by 1900
    // button is passed over, but a 950 by 200 one is checked.
    if (size.x >= 0.9f * screen.x && size.y >= 0.9f * screen.y) continue;
    ++checked;
    const std::string name = where + " " + PathOf(button->Object());
    // Half a pixel is allowed on each side for rounding.
    EXPECT_GE(b.min.x, safe.x - 0.5f) << name;
    EXPECT_LE(b.max.x, safe.Right() + 0.5f) << name;
    EXPECT_GE(b.min.y, safe.y - 0.5f) << name;
    EXPECT_LE(b.max.y, safe.Top() + 0.5f) << name;
  }
  // Without this a screen that drew no buttons would pass unnoticed.
  EXPECT_GT(checked, 0) << where;
}

// The screen name must be a key of kPairs, since at() throws on an unknown one. A part that is not
// drawn is a failure, so a renamed object cannot make its pair pass silently; the pairs after it
// are then left unchecked, but the test goes on.
void ExpectApart(platform::Engine& engine, const std::string& screen, const std::string& where) {
  for (const Pair& pair : kPairs.at(screen)) {
    const std::optional<Rect> a = Extent(engine, pair.a), b = Extent(engine, pair.b);
    ASSERT_TRUE(a && b) << where << ": " << pair.a << " or " << pair.b << " is not drawn";
    EXPECT_TRUE(Apart(*a, *b)) << where << ": " << pair.a << " [" << a->min.x << "," << a->min.y
                               << " .. " << a->max.x << "," << a->max.y << "] meets " << pair.b
                               << " [" << b->min.x << "," << b->min.y << " .. " << b->max.x << ","
                               << b->max.y << "]";
  }
}

TEST(LayoutTable, NothingMeetsAndEveryButtonIsInsideTheSafeAreaInEveryLanguageOnEveryPreset) {
  for (const platform::DevicePreset& preset : platform::DevicePresets()) {
    for (const auto& [code, locale] : kLocales) {
      // Goes into each failure message, to tell which preset and language broke.
      const std::string where = preset.name + " " + code;
      platform::Engine engine;
      platform::HeadlessRunner run(engine);
      // Device and locale are set before the game is built, so the first layout already uses them.
      run.SetDevice(preset.info);
      platform::Services::Of(engine).SetSystemLocale(locale);
      skidlane::BuildPersistentObjects(engine);
      ASSERT_TRUE(skidlane::BuildGameScene(engine));
      run.Frames(3);
      // If the locale fell back to another language, the texts measured below would be the wrong
      // ones.
      ASSERT_EQ(platform::Services::Of(engine).GetTranslations().locale(), code);
      GameUIManager& screens = *GameUIManager::Instance();
      ExpectApart(engine, "home", where + " home");
      ExpectButtonsInside(engine, where + " home");

      screens.SettingPopUpHomeShow();
      run.Seconds(0.3f);
      ExpectApart(engine, "settings", where + " settings");
      ExpectButtonsInside(engine, where + " settings");
      screens.setting->OnStartOverClick();
      run.Frames(1);
      ExpectApart(engine, "start over", where + " start over");
      ExpectButtonsInside(engine, where + " start over");
      // The question is cancelled before the settings are closed, and time is run afterwards, so
      // that the quit pop-up is measured over the plain home screen.
      screens.setting->OnStartOverCancelClick();
      screens.setting->OnCloseButtonClick();
      run.Seconds(0.3f);

      skidlane::QuitPopUp& quit =
          *screens.Object().GetComponentInChildren<skidlane::PreviewContainer>()->quitPopUp;
      // Shown directly instead of through the back key, which asks only where quitting is
      // possible.
      quit.Show(false);
      run.Seconds(0.3f);
      ExpectApart(engine, "quit", where + " quit");
      ExpectButtonsInside(engine, where + " quit");
      quit.Close();
      run.Seconds(0.3f);

      // The chest room comes last because it leaves the home screen that the earlier states stand
      // on.
      screens.ShowUI(UIType::_CHEST);
      run.Frames(40);
      ExpectApart(engine, "chest", where + " chest");
      ExpectButtonsInside(engine, where + " chest");
    }
  }
}

const UiDrawItem* ItemAt(platform::Engine& engine, const std::string& suffix) {
  // Static, so that the returned pointer outlives the call. The next call replaces the list, so a
  // result must be finished with before another item is fetched.
  static std::vector<UiDrawItem> items;
  items = platform::ui::DrawList(engine);
  for (const UiDrawItem& item : items)
    if (EndsWith(PathOf(*item.object), suffix) && item.image) return &item;
  return nullptr;
}

TEST(Garage, TheBuyButtonIsGreyedWhileTheCoinsDoNotReachThePrice) {
  testing_support::GameHarness game("Fixture_One");
  game.Run().Frames(3);
  GameUIManager::Instance()->ShowUI(UIType::_SKIN);
  game.Run().Seconds(1);
  const UiDrawItem* poor = ItemAt(game.GetEngine(), "Buy/Random");
  ASSERT_NE(poor, nullptr);
  EXPECT_LT(poor->color.r, 0.7f);
  EXPECT_LT(poor->color.a, 1.0f);
  // Adding the full price makes the coins reach it whatever was there before.
  ApplicationModel::ObtainCoin(ApplicationModel::GetCurrentSkinCost());
  game.Run().Frames(2);
  const UiDrawItem* rich = ItemAt(game.GetEngine(), "Buy/Random");
  ASSERT_NE(rich, nullptr);
  EXPECT_FLOAT_EQ(rich->color.r, 1);
  EXPECT_FLOAT_EQ(rich->color.a, 1);
}

TEST(ChestRoomLines, TheLineUnderTheTitleCountsTheKeysAndATrailPrizeIsNamed) {
  testing_support::GameHarness game("Fixture_One");
  game.Run().Frames(3);
  GameUIManager::Instance()->ShowUI(UIType::_CHEST);
  game.Run().Frames(40);
  skidlane::ChestUIScript& room =
      *GameUIManager::Instance()->Object().GetComponentInChildren<skidlane::ChestUIScript>();
  ASSERT_NE(room.hintText, nullptr);
  EXPECT_EQ(room.hintText->text, "Open one chest for free!");
  ASSERT_NE(room.prizeName, nullptr);
  EXPECT_TRUE(room.prizeName->Object().ActiveInHierarchy()) << "a trail is still to be won";
  EXPECT_EQ(room.prizeName->text, "NEW TRAIL");
  // The first chest is free, so opening it brings up the key count without spending one; the next
  // is opened with a key and takes the count from 2 to 1.
  room.OnOpenBtnClick(0);
  game.Run().Frames(2);
  EXPECT_EQ(room.hintText->text, "Keys left: 2");
  room.OnKeyBtnClick(2);
  game.Run().Frames(2);
  EXPECT_EQ(room.hintText->text, "Keys left: 1");
  // Whichever chest held the trail names it where its coins would stand.
  game.Run().Seconds(2);
  bool named = false;
  for (const skidlane::ChestUIScript::chest& cell : room.chestLst)
    named = named || cell.chestCoinText->text == "NEW TRAIL";
  // The test does not fix which prize the opened chests give. It compares two facts instead: a
  // chest names the trail exactly when the list of owned trails has more than one entry.
  const bool trail_won = ApplicationModel::TrailGotLst().size() > 1;
  EXPECT_EQ(named, trail_won);
}

TEST(ChestRoomLines, TheKeyButtonsLabelKeepsAMarginFromTheButtonsRightEdge) {
  for (const auto& [code, locale] : kLocales) {
    platform::Engine engine;
    platform::HeadlessRunner run(engine);
    platform::Services::Of(engine).SetSystemLocale(locale);
    skidlane::BuildPersistentObjects(engine);
    ASSERT_TRUE(skidlane::BuildGameScene(engine));
    run.Frames(3);
    GameUIManager::Instance()->ShowUI(UIType::_CHEST);
    run.Frames(40);
    // The free chest is opened first, so that C1 is measured once further chests cost a key.
    GameUIManager::Instance()
        ->Object()
        .GetComponentInChildren<skidlane::ChestUIScript>()
        ->OnOpenBtnClick(0);
    run.Frames(2);
    // This extent takes in the label and the icon as well. A label running past the button's edge
    // would therefore give a margin of 0, not a negative one, and still fail below.
    const std::optional<Rect> button = Extent(engine, "C1/Key");
    const std::optional<Rect> label = Extent(engine, "C1/Key/Label");
    const std::optional<Rect> icon = Extent(engine, "C1/Key/Icon");
    ASSERT_TRUE(button && label && icon) << code;
    // Turns layout units into pixels: a button drawn 135 pixels wide gives 0.5, so the margins
    // asked for are 7 pixels on the right and 4 beside the icon.
    const float unit = (button->max.x - button->min.x) / 270;  // the button is 270 units wide
    EXPECT_GE(button->max.x - label->max.x, 14 * unit) << code << ": the label runs into the edge";
    EXPECT_GE(label->min.x - icon->max.x, 8 * unit) << code << ": the label runs into the key";
  }
}

TEST(FocusRing, IsTheRoundedRingAroundTheChosenButtonAndBreathes) {
  testing_support::GameHarness game("Fixture_One");
  game.Run().Seconds(1);
  platform::Input& input = game.GetEngine().GetInput();
  input.FeedKey(platform::Key::kNext, true);
  input.FeedKey(platform::Key::kNext, false);
  game.Run().Frames(1);
  platform::ui::Selectable* chosen = platform::ui::FocusedControl(game.GetEngine());
  ASSERT_NE(chosen, nullptr);
  // Finds the ring by its sprite on each call, because its bounds change from frame to frame.
  const auto ring = [&]() -> std::optional<Rect> {
    for (const UiDrawItem& item : platform::ui::DrawList(game.GetEngine()))
      if (item.image && item.image->sprite.name == "sprites/focus_ring") return item.bounds;
    return std::nullopt;
  };
  // The ring is left out before the control is measured; were it drawn under the control, it would
  // widen the control's extent to its own and the strict comparisons below would fail.
  std::vector<UiDrawItem> without_ring;
  for (const UiDrawItem& item : platform::ui::DrawList(game.GetEngine()))
    if (!(item.image && item.image->sprite.name == "sprites/focus_ring"))
      without_ring.push_back(item);
  const std::optional<Rect> control = ExtentOf(without_ring, chosen->Object());
  const std::optional<Rect> first = ring();
  ASSERT_TRUE(control && first);
  EXPECT_LT(first->min.x, control->min.x);
  EXPECT_GT(first->max.x, control->max.x);
  EXPECT_LT(first->min.y, control->min.y);
  EXPECT_GT(first->max.y, control->max.y);
  game.Run().Seconds(0.6f);  // half a breath on
  const std::optional<Rect> later = ring();
  ASSERT_TRUE(later);
  // The ring may be growing or shrinking at the first look, so the change in width counts in
  // either direction and has to exceed two pixels.
  EXPECT_GT(std::abs((later->max.x - later->min.x) - (first->max.x - first->min.x)), 2.0f);
}

}  // namespace
