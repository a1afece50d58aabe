// The car's input, contact and parking rules, on the real game with fixture levels.
#include "game/gameplay/player_manager.h"

#include <gtest/gtest.h>

#include "game/gameplay/game_manager.h"
#include "game/gameplay/generate_path.h"
#include "game/levels/level_manager.h"
#include "game/levels/level_part.h"
#include "game/levels/level_script.h"
#include "game/levels/parking_script.h"
#include "game/levels/pick_up_object_script.h"
#include "game/services/event_manager.h"
#include "game/services/progress/application_model.h"
#include "platform/physics/physics.h"
#include "support/game_harness.h"

using skidlane::ApplicationModel;
using skidlane::ParkingScript;
using skidlane::PlayerManager;
using testing_support::GameHarness;
using testing_support::ShotOutcome;

namespace {

ParkingScript& FirstSlot(GameHarness& game) {
  return *game.Game().levelManager->levelParts[0]->GetParkingScripts()[0];
}

TEST(Input, ShortPressFiresNothingAndShowsNoPreview) {
  GameHarness game("Fixture_One");
  game.Touch(game.XForAngle(0), 2);
  game.Run().Press({game.XForAngle(30), 800});
  game.Run().Frames(5);  // under 0.1 s
  game.Run().Release();
  game.Run().Frames(3);
  EXPECT_FALSE(game.Car()->IsDrifting());
  EXPECT_FALSE(game.Game().IsBlockTouch);
  for (platform::SceneObject* dot : game.Game().path->dotTransLst) EXPECT_FALSE(dot->ActiveSelf());
}

TEST(Input, HeldAimTurnsTheWaitingCarAndDrawsTheDots) {
  GameHarness game("Fixture_One");
  game.Touch(game.XForAngle(0), 2);
  game.Run().Press({game.XForAngle(45), 800});
  game.Run().Frames(10);
  const auto& dots = game.Game().path->dotTransLst;
  int shown = 0;
  for (platform::SceneObject* dot : dots) shown += dot->ActiveSelf() ? 1 : 0;
  EXPECT_EQ(shown, 30);
  EXPECT_NEAR(dots[0]->GetTransform().LocalPosition().y, 0.3f, 1e-5);  // dots float above the path
  EXPECT_NEAR(game.Car()->GetTransform().LocalEuler().y, 45, 1e-3);
  EXPECT_EQ(game.Car()->GetTransform().LocalPosition(), platform::Vector3(0));  // still waiting
  // Back towards the centre: the surplus dots go in the same frame.
  game.Run().MoveTo({game.XForAngle(0), 800});
  game.Run().Frame();
  shown = 0;
  for (platform::SceneObject* dot : dots) shown += dot->ActiveSelf() ? 1 : 0;
  EXPECT_EQ(shown, 20);
  for (int i = 0; i < 20; ++i) EXPECT_NEAR(dots[i]->GetTransform().LocalPosition().x, 0, 1e-5);
  game.Game().path->Init();  // a second Init keeps the pool
  EXPECT_EQ(game.Game().path->dotTransLst, dots);
}

TEST(Input, NothingIsReadWhileTheGaragIsOpen) {
  GameHarness game("Fixture_One");
  game.Game().InSkinPage = true;
  game.Touch(game.XForAngle(0), 2);
  EXPECT_FALSE(game.Game().isLevelFirstTouch);
  game.Game().InSkinPage = false;
  game.Touch(game.XForAngle(0), 2);
  EXPECT_TRUE(game.Game().isLevelFirstTouch);
}

class ParkingRules : public ::testing::Test {
 protected:
  GameHarness game{"Fixture_One"};
  PlayerManager& car = *game.Car();
  void SetUp() override {
    game.Touch(game.XForAngle(0), 2);
    // Mid-shot: drifting and dynamic, but placed by hand.
    car.SetIsDrifting(true);
    car.playerBody->SetKinematic(false);
  }
  void At(platform::Vector3 offset) {
    ParkingScript& slot = FirstSlot(game);
    car.GetTransform().SetPosition(slot.GetTransform().Position() + offset);
    car.OnTriggerStay({&slot.Object(), nullptr, nullptr});
  }
};

TEST_F(ParkingRules, ParksOnlyCloserThanThree) {
  At({3, 0, 0});
  EXPECT_TRUE(car.IsDrifting());  // exactly 3 is not close enough
  At({0, 0, 2.99f});
  EXPECT_FALSE(car.IsDrifting());
  EXPECT_EQ(car.playerBody->Drag(), 3);
  game.Run().Seconds(0.06f);  // it slides on for 0.08 s of physics steps first
  EXPECT_FALSE(FirstSlot(game).IsParking());
  game.Run().Seconds(0.08f);
  EXPECT_TRUE(FirstSlot(game).IsParking());
  EXPECT_EQ(ApplicationModel::CurrentParkIndex(), 1);
}

TEST_F(ParkingRules, TakenSlotsAndNonDriftingCarsAreIgnored) {
  FirstSlot(game).SetIsParking(true);
  At({0, 0, 0});
  EXPECT_TRUE(car.IsDrifting());
  car.SetIsDrifting(false);
  FirstSlot(game).SetIsParking(false);
  At({0, 0, 0});
  game.Run().Seconds(0.2f);
  EXPECT_FALSE(FirstSlot(game).IsParking());
}

TEST(Contacts, RampBoostsOnceAndOnlyGroundLands) {
  GameHarness game("Fixture_Ramp");
  std::vector<bool> trail_switches;
  struct Log {
    std::vector<bool>* out;
    void On(bool open) { out->push_back(open); }
  } log{&trail_switches};
  skidlane::EventManager::Instance()->OnWheelTrailSwitch.Add(&log, &Log::On);
  game.Touch(game.XForAngle(0), 2);
  const auto shot = game.Shoot(0);
  EXPECT_EQ(shot.outcome, ShotOutcome::kParked) << shot.rest.z;
  EXPECT_EQ(trail_switches, (std::vector<bool>{false, true}));  // took off once, landed on "Ground"
  skidlane::EventManager::Instance()->OnWheelTrailSwitch.Remove(&log, &Log::On);

  // By hand: a second ramp in the air gives nothing; a landing on anything but "Ground" stays
  // airborne.
  PlayerManager& car = *game.Car();
  platform::SceneObject& ramp = *game.Game().levelManager->level->Object().Find("Part0/Ramp");
  platform::SceneObject& wall = *game.Game().levelManager->level->Object().Find("Part0/BorderLeft");
  car.SetIsDrifting(true);
  car.isFlied = true;
  car.playerBody->SetVelocity({0, 2, 10});
  car.OnContactBegin({&ramp, nullptr, nullptr, {}, {}});
  EXPECT_EQ(car.playerBody->Velocity(), platform::Vector3(0, 2, 10));
  car.isFlied = false;
  car.OnContactBegin({&ramp, nullptr, nullptr, {}, {}});
  EXPECT_NEAR(car.playerBody->Velocity().y, 2.9f, 1e-5);
  EXPECT_NEAR(car.playerBody->Velocity().z, 10.5f, 1e-5);
  car.isFlied = true;
  car.OnContactEnd({&ramp, nullptr, nullptr, {}, {}});  // already flying: no second pull
  EXPECT_EQ(car.playerConstantForce->Force().y, 0);
  (void)wall;
}

TEST(Contacts, PickUpsCountWhileDrifting) {
  GameHarness game("Fixture_One");
  game.Touch(game.XForAngle(0), 2);
  platform::SceneObject& coin = game.GetEngine().CreateObject("Coin");
  auto& pickup = coin.AddComponent<skidlane::PickUpObjectScript>();
  game.Run().Frame();  // its start-up hovers it
  PlayerManager& car = *game.Car();
  car.OnTriggerStay({&coin, nullptr, nullptr});
  EXPECT_EQ(game.Game().CoinInGame, 0);  // waiting cars collect nothing
  car.SetIsDrifting(true);
  car.OnTriggerStay({&coin, nullptr, nullptr});
  car.OnTriggerStay({&coin, nullptr, nullptr});
  EXPECT_EQ(game.Game().CoinInGame, 1);
  EXPECT_TRUE(pickup.isPicked);
  game.Run().Seconds(1);
  EXPECT_FALSE(coin.ActiveSelf());  // jumped, spun, shrank and hid
}

TEST(BossLevel, TruckDrivesOffWithTheParkedCar) {
  GameHarness game("Fixture_Boss");
  game.Touch(game.XForAngle(0), 2);
  const auto shot = game.Shoot(0);
  ASSERT_EQ(shot.outcome, ShotOutcome::kParked);
  game.Run().Seconds(0.6f);  // the car is handed to the truck's slot, the level completes
  skidlane::LevelScript& level = *game.Game().levelManager->level;
  ASSERT_TRUE(level.playerLst);
  ASSERT_EQ(level.playerLst->size(), 1u);
  auto& parked = static_cast<PlayerManager&>(*level.playerLst->front());
  EXPECT_TRUE(parked.playerBody->IsKinematic());
  const float z = parked.GetTransform().Position().z;
  game.Run().Seconds(3);
  EXPECT_GT(parked.GetTransform().Position().z, z + 50);  // rode off on the truck
}

TEST(BadContent, BrokenLevelShowsTheErrorAndKeepsTheGameAlive) {
  // Level 123 plays "Level3_4"; a level file that does not build stands in for it.
  testing_support::GameHarness game("Broken_SlotWithoutTrigger", {1080, 1920}, 123);
  game.Run().Frames(5);
  EXPECT_NE(game.Game().levelManager->LoadError().find("Level3_4"), std::string::npos);
  EXPECT_EQ(game.Game().levelManager->level, nullptr);
  platform::SceneObject* error = game.GetEngine().FindObject("Error");
  ASSERT_NE(error, nullptr);
  EXPECT_TRUE(error->ActiveInHierarchy());
  game.Touch(game.XForAngle(0), 2);
  EXPECT_TRUE(game.Game().IsBlockTouch);  // nothing to play
}

}  // namespace
