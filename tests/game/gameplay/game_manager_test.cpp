// The game played end to end on fixture levels: screens, the touch gate, the parking counter,
// the top bar, analytics and the hit effect, through scripted touches on real physics.
#include "game/gameplay/game_manager.h"

#include <gtest/gtest.h>

#include "game/gameplay/player_manager.h"
#include "game/levels/level_manager.h"
#include "game/screens/game_top_level.h"
#include "game/screens/game_ui_manager.h"
#include "game/screens/setting_pop_up_controller.h"
#include "game/services/event_manager.h"
#include "game/services/progress/application_model.h"
#include "platform/analytics/recording_analytics.h"
#include "platform/core/log.h"
#include "platform/services/services.h"
#include "platform/ui/ui.h"
#include "support/game_harness.h"

using skidlane::ApplicationModel;
using skidlane::GameUIManager;
using testing_support::GameHarness;
using testing_support::ShotOutcome;
using UIType = GameUIManager::UIType;

namespace {

struct ParkLog {
  std::vector<std::pair<int, int>> pairs;
  void OnPark(int index, int count) { pairs.emplace_back(index, count); }
};

// Pixel centre of a drawn control, found by its object name.
std::optional<platform::Vector2> ControlCentre(platform::Engine& engine, std::string_view name) {
  for (const platform::ui::UiDrawItem& item : platform::ui::DrawList(engine))
    if (item.object->Name() == name)
      return platform::Vector2((item.bounds.min.x + item.bounds.max.x) / 2,
                               (item.bounds.min.y + item.bounds.max.y) / 2);
  return std::nullopt;
}

std::vector<std::string> EventNames(platform::Engine& engine) {
  std::vector<std::string> names;
  for (const auto& event : platform::Services::Of(engine).AnalyticsRecorder()->events())
    names.push_back(event.name);
  return names;
}

int ParkedMarks(skidlane::GameTopLevel& bar) {
  int parked = 0;
  for (platform::SceneObject* marker : bar.parkProgressLst)
    if (marker->ActiveInHierarchy() && marker->Child(0)->ActiveSelf()) ++parked;
  return parked;
}

// The loading scene mutes the log while the game scene is built. The controller switches the
// log off and, when it goes, puts the switch back as it found it: the mute is not the switch.
TEST(GameLog, TheSwitchComesBackOnAfterAGameBuiltUnderTheLoadingScenesMute) {
  ASSERT_TRUE(platform::Log::Enabled());
  platform::Log::Mute();
  { GameHarness game("Fixture_One"); }
  platform::Log::Unmute();
  EXPECT_TRUE(platform::Log::Enabled());
}

TEST(GameFlow, PlaysTheOneTwoOneLevelWithAFailureAndARetry) {
  GameHarness game("Fixture_121");
  platform::Engine& engine = game.GetEngine();
  GameUIManager& ui = *GameUIManager::Instance();
  skidlane::GameTopLevel& bar = *ui.gameTopLevel;
  ParkLog parks;
  skidlane::EventManager::Instance()->OnParkChange.Add(&parks, &ParkLog::OnPark);

  // Home: the level waits for its first touch behind a closed gate; the bar shows 4 markers.
  EXPECT_EQ(ui.m_CurrentType, UIType::_MENU);
  EXPECT_TRUE(game.Game().IsBlockTouch);
  EXPECT_EQ(ApplicationModel::CurrentParkCnt(), 4);
  game.Run().Frames(30);
  EXPECT_EQ(bar.thisMax, 4);

  // A touch on the settings button does not start the game.
  auto settings = ControlCentre(engine, "Button");
  ASSERT_TRUE(settings);
  game.Run().Tap(*settings);
  EXPECT_FALSE(game.Game().isLevelFirstTouch);
  // It opens the settings pop-up instead, which closes again before play.
  ASSERT_NE(ui.setting, nullptr);
  EXPECT_TRUE(ui.setting->Object().ActiveInHierarchy());
  ui.setting->OnCloseButtonClick();
  game.Run().Seconds(0.3f);

  game.Touch(game.XForAngle(0), 2);
  EXPECT_EQ(ui.m_CurrentType, UIType::_INGAME);
  EXPECT_FALSE(game.Game().IsBlockTouch);

  // Part 0: one slot ahead. Parking closes the gate; the level slides; aiming reopens 1.3 s on.
  auto shot = game.Shoot(0);
  ASSERT_EQ(shot.outcome, ShotOutcome::kParked);
  EXPECT_TRUE(game.Game().IsBlockTouch);
  EXPECT_EQ(ApplicationModel::CurrentParkIndex(), 1);
  ASSERT_TRUE(game.WaitForAim());
  EXPECT_EQ(game.Game().levelManager->partIndex, 1);
  EXPECT_NEAR(game.Game().levelManager->GetTransform().Position().z, -60, 1e-3);
  ASSERT_NE(game.Game().secondPlayer, nullptr);  // the two-car part brings both cars
  EXPECT_EQ(ParkedMarks(bar), 1);

  // A wide shot to the left runs into the left border: failure.
  shot = game.Shoot(-45);
  ASSERT_EQ(shot.outcome, ShotOutcome::kFailed);
  EXPECT_TRUE(game.Game().hitEff->ActiveSelf());
  game.Run().Seconds(1.25f);
  EXPECT_EQ(ui.m_CurrentType, UIType::_LEVELFAIL);
  game.Run().Seconds(0.8f);  // the retry button has popped in

  auto retry = ControlCentre(engine, "Retry");
  ASSERT_TRUE(retry);
  game.Run().Tap(*retry);
  EXPECT_EQ(ui.m_CurrentType, UIType::_INGAME);
  EXPECT_FALSE(game.Game().hitEff->ActiveSelf());
  EXPECT_TRUE(game.Game().IsBlockTouch);
  EXPECT_EQ(ApplicationModel::CurrentParkIndex(), 1);  // the slots of the completed part
  ASSERT_TRUE(game.WaitForAim(40));                    // 0.5 s after the retry

  // Both cars of the two-car part, then the last part.
  shot = game.Shoot(0);
  ASSERT_EQ(shot.outcome, ShotOutcome::kParked);
  ASSERT_TRUE(game.WaitForAim(60));  // the right-hand car is up at once, no slide
  EXPECT_EQ(game.Game().levelManager->partIndex, 1);
  EXPECT_EQ(game.Game().secondPlayer, nullptr);
  shot = game.Shoot(0);
  ASSERT_EQ(shot.outcome, ShotOutcome::kParked);
  ASSERT_TRUE(game.WaitForAim());
  EXPECT_EQ(game.Game().levelManager->partIndex, 2);
  shot = game.Shoot(0);
  ASSERT_EQ(shot.outcome, ShotOutcome::kParked);
  EXPECT_EQ(ApplicationModel::CurrentParkIndex(), 4);
  game.Run().Seconds(1.0f);
  EXPECT_EQ(ParkedMarks(bar), 4);
  EXPECT_TRUE(game.Game().IsBlockTouch);

  const std::vector<std::pair<int, int>> expected_parks{{1, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}};
  EXPECT_EQ(parks.pairs, expected_parks);

  const auto& events = platform::Services::Of(engine).AnalyticsRecorder()->events();
  std::vector<std::string> finishes;
  for (const auto& event : events) {
    if (event.name != "game_finish") continue;
    finishes.push_back(std::get<std::string>(event.attributes->at("result")));
    EXPECT_TRUE(std::holds_alternative<double>(event.attributes->at("time")));
  }
  EXPECT_EQ(finishes, (std::vector<std::string>{"fail", "success"}));
  EXPECT_EQ(EventNames(engine),
            (std::vector<std::string>{"game_start", "game_finish", "game_start", "game_finish"}));
  skidlane::EventManager::Instance()->OnParkChange.Remove(&parks, &ParkLog::OnPark);
}

}  // namespace

namespace {

// The cars of a level's later shots are built while the level appears: a shot that parks and
// brings the next car (two at once for the two-slot part) copies no template, and every car in
// play wears the equipped skin.
TEST(GameFlow, TheNextCarsAreBuiltBeforeTheShot) {
  GameHarness game("Fixture_121");
  platform::Engine& engine = game.GetEngine();
  game.Run().Frames(30);
  game.Touch(game.XForAngle(0), 2);
  skidlane::PlayerManager* first = game.Game().currentPlayer;
  ASSERT_NE(first, nullptr);
  const std::size_t objects = engine.ObjectCount();
  ASSERT_EQ(game.Shoot(0).outcome, ShotOutcome::kParked);
  ASSERT_TRUE(game.Run().Until([&] { return !game.Game().IsBlockTouch; }, 600));
  skidlane::PlayerManager* next = game.Game().currentPlayer;
  skidlane::PlayerManager* second = game.Game().secondPlayer;
  ASSERT_NE(next, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(next, first);
  EXPECT_EQ(engine.ObjectCount(), objects);
  for (skidlane::PlayerManager* car : {next, second}) {
    EXPECT_TRUE(car->Object().ActiveInHierarchy());
    ASSERT_NE(car->skinTrans, nullptr);
    EXPECT_EQ(car->skinTrans->Name(), first->skinTrans->Name());
  }
}

}  // namespace
