// The garage and the wheel trails in the real game headless: rolls, equipping, the buy panel,
// the showcase, the wheel effects' events, and a player's way through them.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "game/gameplay/game_manager.h"
#include "game/gameplay/player_manager.h"
#include "game/garage/scroll_controller.h"
#include "game/garage/single_member.h"
#include "game/garage/skin_common_controller.h"
#include "game/garage/skin_page.h"
#include "game/garage/wheel_script.h"
#include "game/screens/game_top_level.h"
#include "game/screens/game_ui_manager.h"
#include "game/screens/preview_container.h"
#include "game/services/event_manager.h"
#include "game/services/progress/application_model.h"
#include "platform/analytics/recording_analytics.h"
#include "platform/render/camera.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/sky.h"
#include "platform/render/trail_renderer.h"
#include "platform/services/services.h"
#include "platform/ui/ui.h"
#include "support/game_harness.h"

using skidlane::ApplicationModel;
using skidlane::EventManager;
using skidlane::GameUIManager;
using skidlane::ScrollController;
using skidlane::SingleMember;
using skidlane::SkinPage;
using skidlane::WheelScript;
using testing_support::GameHarness;
using UIType = GameUIManager::UIType;

namespace {

class GarageTest : public ::testing::Test {
 protected:
  SkinPage& Page() { return *game.GetEngine().FindComponent<SkinPage>(true); }
  ScrollController& Cars() { return *Page().skinScroller; }
  ScrollController& Trails() { return *Page().trailScroller; }
  platform::SceneObject& Screen() { return Page().Object(); }
  platform::SceneObject& Find(const char* path) { return *Screen().Find(path); }
  platform::ui::Button& BuyButton() {
    return *Find("Panel/SkinList/Buy/Random").GetComponent<platform::ui::Button>();
  }
  std::string Price() {
    return Find("Panel/SkinList/Buy/Random/Price").GetComponent<platform::ui::Text>()->text;
  }
  void Tap(platform::SceneObject& control) {
    game.Run().Tap(platform::ui::Bounds(platform::ui::ScreenCorners(control)).Center());
  }
  void Open() {
    GameUIManager::Instance()->ShowUI(UIType::_SKIN);
    game.Run().Seconds(0.3f);
  }
  std::vector<std::string> EventNames() {
    std::vector<std::string> names;
    for (const auto& event : platform::Services::Of(game.GetEngine()).AnalyticsRecorder()->events())
      names.push_back(event.name);
    return names;
  }
  const platform::RecordedEvent* Last(const std::string& name) {
    const platform::RecordedEvent* found = nullptr;
    for (const auto& event : platform::Services::Of(game.GetEngine()).AnalyticsRecorder()->events())
      if (event.name == name) found = &event;
    return found;
  }
  // The wheels of the car on show.
  std::vector<WheelScript*> ShowcaseWheels() {
    return Page().skinParent->GetComponentsInChildren<WheelScript>();
  }
  std::optional<int> Stored(const char* key) {
    return platform::Services::Of(game.GetEngine()).GetStore().GetInt(key);
  }

  GameHarness game{"Fixture_One"};
};

// Runs the roll to its end, recording each cell highlighted in turn.
std::vector<int> Highlights(GameHarness& game, ScrollController& cars) {
  std::vector<int> seen;
  int last = -1;
  for (int frame = 0; frame < 600; ++frame) {
    int lit = -1, count = 0;
    for (auto& [id, cell] : cars.singleMembersAll)
      if (cell->select->Object().ActiveSelf()) {
        lit = id;
        ++count;
      }
    EXPECT_LE(count, 1) << "one cell at a time";
    if (lit != -1 && lit != last) seen.push_back(lit);
    last = lit;
    if (!cars.rollCoro.Running() && frame > 0) break;
    game.Run().Frames(1);
  }
  return seen;
}

TEST(GarageRoll, TakesThePriceAtOnceHighlightsKPlus7CellsAndGrantsTheLastAtTheEnd) {
  struct Case {
    const char* name;
    std::vector<int> bought;  // besides car 0
    int highlights;
    int price_after;
  };
  const Case cases[] = {
      {"only the first car", {}, 15, 1500},
      {"one candidate left", {1, 2, 3, 4, 5, 6, 7}, 1, ApplicationModel::kAllOwnedPrice},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameHarness fresh{"Fixture_One"};
    for (int id : c.bought) ApplicationModel::SkinCostGotLst().Add(id);
    const int price = ApplicationModel::GetCurrentSkinCost();
    ApplicationModel::ObtainCoin(price);
    GameUIManager::Instance()->ShowUI(UIType::_SKIN);
    fresh.Run().Seconds(0.3f);
    SkinPage& page = *fresh.GetEngine().FindComponent<SkinPage>(true);
    ScrollController& cars = *page.skinScroller;
    auto& buy =
        *page.Object().Find("Panel/SkinList/Buy/Random")->GetComponent<platform::ui::Button>();
    EXPECT_TRUE(buy.interactable);
    EXPECT_TRUE(page.skinWarning->ActiveSelf());

    page.OnBuyCarBtnClick();
    EXPECT_EQ(ApplicationModel::CurrentCoin(), 0) << "taken at the start";
    EXPECT_FALSE(page.thisGroup->interactable) << "input locked";
    const std::vector<int> order = cars.RollSequence();
    const int won = cars.RollResult();
    EXPECT_EQ(ApplicationModel::SkinCostGotLst().size(), c.bought.size() + 1) << "not yet granted";

    const std::vector<int> seen = Highlights(fresh, cars);
    EXPECT_EQ(static_cast<int>(order.size()), c.highlights);
    EXPECT_EQ(seen, order);
    for (std::size_t i = 1; i < order.size(); ++i) EXPECT_NE(order[i], order[i - 1]);
    for (int id : order) {
      EXPECT_GE(id, 1);
      EXPECT_LE(id, 8);
      for (int owned : c.bought) EXPECT_NE(id, owned);
    }
    fresh.Run().Frames(2);
    EXPECT_EQ(ApplicationModel::CurrentSkinId(), won);
    EXPECT_EQ(ApplicationModel::SkinCostGotLst().back(), won);
    EXPECT_TRUE(page.thisGroup->interactable);
    EXPECT_TRUE(cars.singleMembersAll.at(won)->btn->interactable) << "the won cell looks owned";
    EXPECT_EQ(page.skinParent->Child(0)->Name(), ApplicationModel::SkinNameDic().at(won));
    EXPECT_EQ(ApplicationModel::GetCurrentSkinCost(), c.price_after);
    auto* consume = fresh.GetEngine().FindComponent<skidlane::SkinCommonController>(true);
    if (c.price_after == ApplicationModel::kAllOwnedPrice)
      EXPECT_FALSE(consume->consumeBtn->Object().ActiveSelf()) << "nothing left to roll for";
    else
      EXPECT_EQ(consume->unLockText->text, std::to_string(c.price_after));
    const auto& events = platform::Services::Of(fresh.GetEngine()).AnalyticsRecorder()->events();
    bool consumed = false;
    for (const auto& event : events)
      if (event.name == "consume_coin") {
        consumed = true;
        EXPECT_EQ(std::get<std::string>(event.attributes->at("product_type")), "random");
        EXPECT_EQ(std::get<std::int32_t>(event.attributes->at("coin_num")), price);
      }
    EXPECT_TRUE(consumed);
  }
}

TEST_F(GarageTest, WithEveryCarBoughtThePriceReads999999AndTheBuyButtonAndMarkerGo) {
  for (int id = 1; id <= 8; ++id) ApplicationModel::SkinCostGotLst().Add(id);
  ApplicationModel::ObtainCoin(50000);
  Open();
  EXPECT_EQ(Price(), "999999");
  EXPECT_FALSE(BuyButton().Object().ActiveSelf());
  EXPECT_FALSE(Page().skinWarning->ActiveSelf());
  Page().OnBuyCarBtnClick();
  EXPECT_EQ(ApplicationModel::CurrentCoin(), 50000);
}

TEST_F(GarageTest, TheBuyButtonWakesWhenCoinsArriveWhileThePanelIsOpen) {
  ApplicationModel::ObtainCoin(1000);
  Open();
  EXPECT_FALSE(BuyButton().interactable);
  EXPECT_FALSE(Page().skinWarning->ActiveSelf());
  Tap(BuyButton().Object());
  EXPECT_EQ(ApplicationModel::CurrentCoin(), 1000);
  ApplicationModel::ObtainCoin(200);
  EXPECT_TRUE(BuyButton().interactable);
  EXPECT_EQ(Price(), "1200");
}

TEST_F(GarageTest, CellsEquipOnlyOwnedItemsAndTheEquippedCellStaysLit) {
  Open();
  // A car not owned: its button takes no taps.
  SingleMember& locked = *Cars().singleMembersAll.at(5);
  EXPECT_FALSE(locked.btn->interactable);
  Tap(locked.Object());
  EXPECT_EQ(ApplicationModel::CurrentSkinId(), 0);
  EXPECT_FALSE(locked.select->Object().ActiveSelf());
  // The equipped cell tapped again keeps its frame and applies the same car again.
  SingleMember& first = *Cars().singleMembersAll.at(0);
  Tap(first.Object());
  game.Run().Frames(2);
  EXPECT_TRUE(first.select->Object().ActiveSelf());
  EXPECT_EQ(Page().skinParent->ChildCount(), 1u);
  EXPECT_EQ(Stored("CurrentSkinId"), 0);
  // A car owned elsewhere (a progress car) is equipped from its page.
  ApplicationModel::SkinProgressGotLst().Add(104);
  Open();
  Page().OnSkinBtnClick();
  Cars().singleMembersAll.at(104)->OnBtnClick();
  EXPECT_EQ(ApplicationModel::CurrentSkinId(), 104);
  EXPECT_FALSE(first.select->Object().ActiveSelf());
  EXPECT_EQ(Page().skinParent->Child(0)->Name(), "Skin_23");
}

TEST_F(GarageTest, OwnedCountsAreCappedAtTheCatalogues) {
  struct Case {
    int extra_progress;
    int extra_trails;
    const char* cars;
    const char* trails;
  };
  const Case cases[] = {
      {0, 0, "(1/36)", "(1/9)"}, {4, 3, "(5/36)", "(4/9)"}, {40, 12, "(36/36)", "(9/9)"}};
  for (const Case& c : cases) {
    ApplicationModel::SkinProgressGotLst().Set(
        std::vector<int>(static_cast<std::size_t>(c.extra_progress), 100));
    ApplicationModel::TrailGotLst().Set(
        std::vector<int>(static_cast<std::size_t>(c.extra_trails) + 1, 0));
    EXPECT_EQ(SkinPage::SkinCountText(), c.cars);
    EXPECT_EQ(SkinPage::TrailCountText(), c.trails);
  }
}

TEST_F(GarageTest, BackAsksForHomeOncePerShowAndRestoresTheMainCameraAndTheTopBar) {
  Open();
  game.Run().Seconds(0.4f);
  const platform::SceneObject& top_bar = GameUIManager::Instance()->gameTopLevel->Object();
  EXPECT_FALSE(top_bar.ActiveSelf()) << "the level's top bar faded out under the garage";
  auto& main = *Page().mainCamera;
  EXPECT_FALSE(main.Object().ActiveSelf());
  EXPECT_TRUE(Page().skinCamera->Object().ActiveSelf());
  EXPECT_TRUE(game.Game().InSkinPage);
  Page().OnBackBtnClick();
  Page().OnBackBtnClick();
  game.Run().Seconds(0.5f);
  EXPECT_EQ(GameUIManager::Instance()->m_CurrentType, UIType::_MENU);
  EXPECT_TRUE(top_bar.ActiveSelf()) << "home brings the top bar back";
  int quits = 0;
  for (const std::string& name : EventNames()) quits += name == "game_garage_quit_click";
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(main.Object().ActiveSelf());
  EXPECT_FALSE(Page().skinCamera->Object().ActiveSelf());
  EXPECT_FALSE(game.Game().InSkinPage);
  const platform::RecordedEvent* shown = Last("game_garage_page_show");
  ASSERT_NE(shown, nullptr);
  EXPECT_FALSE(shown->attributes.has_value());
}

TEST_F(GarageTest, TheShowcaseFliesOnAndTheCloudsStartFromAStoredTurnModulo360) {
  auto* sky = game.GetEngine().FindComponent<platform::Sky>();
  ASSERT_NE(sky, nullptr);
  sky->material.SetFloat(platform::Sky::kCloudsRotation, 725);
  Open();
  const float start = sky->material.GetFloat(platform::Sky::kCloudsRotation);
  EXPECT_GE(start, 5.0f);
  EXPECT_LT(start, 5.75f);  // 0.3 s of a turn of at most 45 degrees in 20 s
  const float height = sky->material.GetFloat(platform::Sky::kCloudsHeight);
  EXPECT_GE(height, 0.15f);
  EXPECT_LE(height, 0.3f);
  const platform::Vector3 before = Page().skinCamera->GetTransform().Position();
  game.Run().Seconds(0.3f);
  EXPECT_GT(glm::distance(Page().skinCamera->GetTransform().Position(), before), 1.0f);
  // The showcased wheels spin; the level's car does not.
  ASSERT_FALSE(ShowcaseWheels().empty());
  EXPECT_GT(game.GetEngine().Tweens().CountActive(&ShowcaseWheels()[0]->Object()), 0);
}

TEST_F(GarageTest, TheShowcaseLooksDownOnAnUprightCarHighInThePicture) {
  Open();
  const platform::Vector2 screen{1080, 1920};
  // At rest, then swayed out to its far point (5 s of rest, 1 s out, held 2 s).
  for (float wait : {0.0f, 6.5f}) {
    SCOPED_TRACE(wait);
    game.Run().Seconds(wait);
    const platform::Transform& car = Page().skinParent->GetTransform();
    const platform::Transform& eye = Page().skinCamera->GetTransform();
    EXPECT_GT(car.TransformDirection({0, 1, 0}).y, std::cos(glm::radians(2.0f))) << "upright";
    // The eye seen from the car: above its roof (no car stands 3 high), looking down on it.
    const platform::Vector3 seen = car.InverseTransformPoint(eye.Position());
    EXPECT_GT(seen.y, 3.0f);
    const float above = glm::degrees(std::atan2(seen.y, std::hypot(seen.x, seen.z)));
    EXPECT_GT(above, 12.0f);
    EXPECT_LT(above, 40.0f);
    // High in the picture: under the header (the top 240 of 1920) and over the cells' panel
    // (the bottom 1150).
    const platform::Vector3 pixel =
        Page().skinCamera->WorldToScreenPoint(car.TransformPoint({0, 0.7f, 0}), screen);
    EXPECT_GT(pixel.z, 0);
    const float from_top = 1 - pixel.y / screen.y;
    EXPECT_GT(from_top, 240.0f / 1920);
    EXPECT_LT(from_top, 1 - 1150.0f / 1920);
  }
}

TEST_F(GarageTest, EquippingATrailReplacesTheShowcasedWheelsEffectAtOnce) {
  ApplicationModel::AddTrail(6);
  ApplicationModel::ChangeTrail(0);
  Open();
  game.Run().Frames(2);
  for (WheelScript* wheel : ShowcaseWheels()) ASSERT_EQ(wheel->effGo->Name(), "Trail_1");
  Page().mainToggles[1]->SetIsOn(true);
  Trails().singleMembersAll.at(6)->OnBtnClick();
  EXPECT_EQ(Stored("CurrentTrailId"), 6);
  const std::vector<WheelScript*> wheels = ShowcaseWheels();
  ASSERT_EQ(wheels.size(), 4u);
  for (WheelScript* wheel : wheels) {
    EXPECT_EQ(wheel->effGo->Name(), "Trail_7");
    EXPECT_EQ(wheel->particles, wheel->effGo->Child(0));
    EXPECT_NE(wheel->trails->GetComponent<platform::TrailRenderer>(), nullptr);
  }
  // The level's own car wears it too.
  for (WheelScript* wheel : game.Car()->Object().GetComponentsInChildren<WheelScript>(true))
    EXPECT_EQ(wheel->effGo->Name(), "Trail_7");
}

TEST(WheelTrails, OtherCarsWearTheTrailOfTheirProgress) {
  struct Case {
    int level;
    const char* trail;
  };
  const Case cases[] = {{0, "trails/Trail_1"},   {99, "trails/Trail_1"},  {150, "trails/Trail_2"},
                        {799, "trails/Trail_8"}, {800, "trails/Trail_9"}, {5000, "trails/Trail_9"}};
  platform::Engine engine;
  for (const Case& c : cases) EXPECT_EQ(WheelScript::OtherTrailName(c.level), c.trail) << c.level;
}

class WheelTrailTest : public ::testing::Test {
 protected:
  std::vector<WheelScript*> Wheels() {
    return game.Car()->Object().GetComponentsInChildren<WheelScript>();
  }
  platform::TrailRenderer& Trail(WheelScript& wheel) {
    return *wheel.trails->GetComponent<platform::TrailRenderer>();
  }
  GameHarness game{"Fixture_One"};
};

TEST_F(WheelTrailTest, TheDrawnTrackFollowsTheSwitchesOfFlightAndOfTheWholeEffect) {
  game.Touch(game.XForAngle(0), 2);
  ASSERT_TRUE(game.WaitForAim());
  const std::vector<WheelScript*> wheels = Wheels();
  ASSERT_EQ(wheels.size(), 4u);
  for (WheelScript* wheel : wheels) EXPECT_TRUE(wheel->isPlayerWheel);
  // The car drives off: every wheel lays a track on the road and raises its particles.
  game.Game().IsBlockTouch = true;
  game.Car()->Object().GetTransform().SetPosition({0, 0, 0});
  for (int i = 0; i < 20; ++i) {
    platform::Vector3 at = game.Car()->Object().GetTransform().Position();
    game.Car()->Object().GetTransform().SetPosition(at + platform::Vector3(0.1f, 0, 0.4f));
    game.Run().Frames(1);
  }
  WheelScript& wheel = *wheels[0];
  const std::size_t drawn = Trail(wheel).Points().size();
  EXPECT_GT(drawn, 5u);
  EXPECT_NEAR(Trail(wheel).Points().back().position.y, 0.08f, 0.02f) << "on the road";
  EXPECT_GT(wheel.particles->GetComponent<platform::ParticleEmitter>()->AliveCount(), 0u);

  // A ramp flight: no new points until the car lands again, the old ones stay.
  EventManager::Instance()->OnWheelTrailSwitch.Raise(false);
  for (int i = 0; i < 5; ++i) {
    platform::Vector3 at = game.Car()->Object().GetTransform().Position();
    game.Car()->Object().GetTransform().SetPosition(at + platform::Vector3(0, 0, 0.4f));
    game.Run().Frames(1);
  }
  EXPECT_EQ(Trail(wheel).Points().size(), drawn);
  EventManager::Instance()->OnWheelTrailSwitch.Raise(true);
  platform::Vector3 at = game.Car()->Object().GetTransform().Position();
  game.Car()->Object().GetTransform().SetPosition(at + platform::Vector3(0, 0, 0.4f));
  game.Run().Frames(1);
  EXPECT_GT(Trail(wheel).Points().size(), drawn);
  EXPECT_TRUE(Trail(wheel).Points().back().starts_segment) << "no ribbon across the flight";

  // Trail and particles off: the drawn track goes; on again: a fresh track.
  EventManager::Instance()->OnWheeTrailParticlesSwitch.Raise(false);
  EXPECT_TRUE(Trail(wheel).Points().empty());
  EXPECT_FALSE(wheel.particles->ActiveSelf());
  game.Run().Frames(1);
  EXPECT_TRUE(Trail(wheel).Points().empty());
  EventManager::Instance()->OnWheeTrailParticlesSwitch.Raise(true);
  EXPECT_TRUE(wheel.particles->ActiveSelf());
  game.Run().Frames(1);
  EXPECT_EQ(Trail(wheel).Points().size(), 1u);
}

TEST_F(WheelTrailTest, AWheelWithItsOwnTwoChildrenIsItsOwnHolderAndSurvivesAReload) {
  platform::Engine& engine = game.GetEngine();
  platform::SceneObject& wheel = engine.CreateObject("Wheel");
  wheel.SetActive(false);
  engine.CreateObject("Dust", &wheel).AddComponent<platform::ParticleEmitter>();
  engine.CreateObject("Track", &wheel).AddComponent<platform::TrailRenderer>();
  auto& script = wheel.AddComponent<WheelScript>();
  script.isPlayerWheel = true;
  wheel.SetActive(true);
  game.Run().Frames(2);
  EXPECT_EQ(script.effGo, &wheel);
  EXPECT_EQ(script.particles->Name(), "Dust");
  EXPECT_EQ(wheel.ChildCount(), 2u);
  ApplicationModel::AddTrail(2);
  game.Run().Frames(1);
  EXPECT_FALSE(wheel.IsDestroyed());
  EXPECT_EQ(script.effGo->Name(), "Trail_3");
  EXPECT_FALSE(script.particles->Name() == "Dust");
}

// A player's way: win coins, open the garage from home, roll, equip a trail, play a level,
// and find it all saved and reported.
TEST_F(GarageTest, APlayerWinsCoinsRollsACarEquipsATrailAndDrivesWithIt) {
  ApplicationModel::ObtainCoin(1250);
  ApplicationModel::AddTrail(4);
  ApplicationModel::ChangeTrail(0);
  // The home screen's car button opens the garage.
  auto* home = GameUIManager::Instance();
  ASSERT_EQ(home->m_CurrentType, UIType::_MENU);
  platform::SceneObject* carButton = nullptr;
  for (auto* button : game.GetEngine()
                          .FindComponent<skidlane::PreviewContainer>(true)
                          ->Object()
                          .GetComponentsInChildren<platform::ui::Button>())
    if (button->Object().Name() == "SkinBtn") carButton = &button->Object();
  ASSERT_NE(carButton, nullptr);
  game.Run().Seconds(0.5f);
  Tap(*carButton);
  game.Run().Seconds(0.4f);
  ASSERT_EQ(home->m_CurrentType, UIType::_SKIN);

  Tap(BuyButton().Object());
  EXPECT_EQ(ApplicationModel::CurrentCoin(), 50);
  game.Run().Seconds(2.5f);
  const int won = Cars().RollResult();
  EXPECT_EQ(ApplicationModel::CurrentSkinId(), won);

  Tap(Find("Panel/Tabs/TrailsTab"));
  game.Run().Frames(2);
  EXPECT_TRUE(Trails().Object().ActiveSelf());
  EXPECT_FALSE(Cars().Object().ActiveSelf());
  Tap(Trails().singleMembersAll.at(4)->Object());
  game.Run().Frames(2);
  EXPECT_EQ(ApplicationModel::CurrentTrailId(), 4);
  Tap(Find("Header/Back"));
  game.Run().Seconds(0.5f);
  ASSERT_EQ(home->m_CurrentType, UIType::_MENU);

  // The next shot drives the won car with the equipped trail.
  auto* car = game.Car();
  ASSERT_NE(car, nullptr);
  const std::vector<WheelScript*> wheels = car->Object().GetComponentsInChildren<WheelScript>();
  ASSERT_EQ(wheels.size(), 4u);
  for (WheelScript* wheel : wheels) EXPECT_EQ(wheel->effGo->Name(), "Trail_5");
  game.Touch(game.XForAngle(0), 2);
  ASSERT_TRUE(game.WaitForAim());
  const testing_support::ShotResult shot = game.Shoot(0);
  EXPECT_NE(shot.outcome, testing_support::ShotOutcome::kUnfinished);

  EXPECT_EQ(Stored("CurrentSkinId"), won);
  EXPECT_EQ(Stored("CurrentTrailId"), 4);
  EXPECT_EQ(Stored("CurrentCoin"), 50);
  EXPECT_EQ(platform::Services::Of(game.GetEngine()).GetStore().GetText("SkinCostGotLst"),
            "[0," + std::to_string(won) + "]");
  const std::vector<std::string> names = EventNames();
  const std::vector<std::string> expected = {"game_garage_page_show", "game_garage_random_click",
                                             "game_garage_quit_click", "game_start"};
  std::size_t next = 0;
  for (const std::string& name : names)
    if (next < expected.size() && name == expected[next]) ++next;
  EXPECT_EQ(next, expected.size()) << "in this order";
  const platform::RecordedEvent* consumed = Last("consume_coin");
  ASSERT_NE(consumed, nullptr);
  EXPECT_EQ(std::get<std::int32_t>(consumed->attributes->at("coin_num")), 1200);
}

}  // namespace
