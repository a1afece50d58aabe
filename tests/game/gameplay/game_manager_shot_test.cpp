#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/gameplay/game_manager.h"
#include "game/gameplay/generate_path.h"
#include "game/gameplay/player_manager.h"
#include "game/gameplay/shot_model.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "support/game_harness.h"

using skidlane::GameManager;
using skidlane::PlayerManager;

namespace {

class ShotModel : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.GetInput().SetScreenSize({1000, 1800});
    game = &engine.CreateObject("Game").AddComponent<GameManager>();
    game->initPath();
  }
  void Aim(float angle) {
    game->currentAngle = angle;
    game->calShootParam();
  }
  platform::Engine engine;
  GameManager* game = nullptr;
};

TEST_F(ShotModel, WorkedValues) {
  struct Case {
    float angle, vx, ax, T, az, end_vx;
  };
  const Case cases[] = {
      {45, 40, 109, 0.6606f, -34.368f, -32},
      {20, 14.559f, 22.905f, 2, -7.222f, 14.559f - 22.905f * 2},
      {0, 0, 0, 2, 0, 0},
      {-45, -40, 109, 0.6606f, -34.368f, 32},
      {30, 23.094f, 36.335f, 2, -11.456f, 23.094f - 36.335f * 2},
  };
  for (const Case& c : cases) {
    Aim(c.angle);
    const skidlane::ShotModel& shot = game->shot;
    EXPECT_NEAR(shot.currentVx, c.vx, 2e-3) << c.angle;
    EXPECT_NEAR(shot.currentAx, c.ax, 2e-2) << c.angle;
    EXPECT_NEAR(shot.CurrentSlowDownTime, c.T, 1e-3) << c.angle;
    EXPECT_NEAR(shot.currentAz, c.az, 2e-2) << c.angle;
    EXPECT_NEAR(shot.DriftMaxVel.x, c.end_vx, 2e-2) << c.angle;
    EXPECT_EQ(shot.ShootVel.z, 40);
  }
  Aim(30.001f);  // just above 30 takes the wide branch
  EXPECT_NEAR(game->shot.CurrentSlowDownTime, 1.52f, 0.01f);
}

TEST_F(ShotModel, TrajectoryPhasesAndHeadings) {
  Aim(20);
  const skidlane::ShotModel& shot = game->shot;
  EXPECT_EQ(shot.GetShootPosByTime(0), platform::Vector3(0));
  const platform::Vector3 end_of_speed_up = shot.GetShootPosByTime(0.1f);
  EXPECT_NEAR(end_of_speed_up.z, 2, 1e-4);                  // 40 * 0.05
  EXPECT_NEAR(shot.getShootLookAtByTime(0.05f), 20, 1e-3);  // the launch heading, not the speed
  // Continuous at the phase joins.
  for (float t : {0.1f, 2.1f}) {
    const platform::Vector3 before = shot.GetShootPosByTime(t - 1e-4f),
                            after = shot.GetShootPosByTime(t + 1e-4f);
    EXPECT_LT(glm::length(after - before), 0.02f);
  }
  Aim(0);
  EXPECT_NEAR(shot.GetShootPosByTime(3).z, 118, 1e-3);  // 2 + 40 * 2.9, no deceleration at all
  EXPECT_EQ(shot.getShootLookAtByTime(3), 0);
}

TEST_F(ShotModel, ScreenXClampsToTheAimRangeAndDotCounts) {
  struct Case {
    float x, angle;
    int dots;
  };
  const Case cases[] = {{0, -45, 30},  {200, -45, 30},   {500, 0, 20},
                        {800, 45, 30}, {1000, 45, 30},   {600, 15, 20},
                        {700, 30, 22}, {650, 22.5f, 20}, {260, -36, 25}};
  for (const Case& c : cases) {
    game->currentScreenPosX = c.x;
    game->setPosXToAngle();
    EXPECT_NEAR(game->currentAngle, c.angle, 1e-3) << c.x;
    game->calShootParam();
    EXPECT_EQ(game->shot.getLookCnt(), c.dots) << c.x;
  }
  game->currentScreenPosX = 100;
  game->setPosXToAngle();
  EXPECT_EQ(game->currentScreenPosX, 200);  // the clamp is written back
}

TEST(DriftSpin, TableBoundariesAndMirror) {
  struct Case {
    float angle, spin;
  };
  const Case cases[] = {
      {45, -90 - 45 * 45 / 40.0f * 2.5f},
      {40.01f, -90 - 40.01f * 40.01f / 40 * 2.5f},
      {40, -90 - 1600 / 36.0f * 2.1f},
      {36, -154.8f},
      {33.5f, -90 - 1.8f * 33.5f},
      {33, -90 - 1.2f * 33},
      {20, -114},
      {0, 90},
      {-20, 114},
      {-33, 90 + 1.2f * 33},
      {-36, 154.8f},
      {-40, 90 + 1600 / 36.0f * 2.1f},
      {-45, 90 + 45 * 45 / 40.0f * 2.5f},
  };
  for (const Case& c : cases) EXPECT_NEAR(skidlane::DriftSpinFor(c.angle), c.spin, 1e-3) << c.angle;
  for (float a = 0.5f; a <= 45; a += 0.5f)
    EXPECT_FLOAT_EQ(skidlane::DriftSpinFor(-a), -skidlane::DriftSpinFor(a)) << a;
}

class StepCounter : public platform::Component {
 public:
  int steps = 0;
  void OnPhysicsStep() override { ++steps; }
};

// Worst distance, over a whole shot, between the car and the model at the physics steps' own
// times: the release lands `phase` frames into the step grid's cycle at `fps` frames a second.
float WorstShotError(float angle, int fps, int phase) {
  testing_support::GameHarness game("Fixture_Open");
  game.Run().SetFrameSeconds(1.0f / static_cast<float>(fps));
  game.Touch(game.XForAngle(0), 2);  // released within 0.1 s: starts the level, fires nothing
  game.Run().Frames(phase);
  const float x = game.XForAngle(angle);
  game.Run().Press({x, 800});
  game.Run().Frames(fps / 5);  // past the 0.1 s hold
  game.Run().Release();
  game.Run().Frame();  // released: the shot starts
  PlayerManager* car = game.Car();
  if (!car || !car->IsDrifting()) return 1e9f;
  const platform::Vector3 start = car->GetTransform().Position();
  auto& counter = game.GetEngine().CreateObject("Steps").AddComponent<StepCounter>();
  float worst = 0;
  while (counter.steps < 200) {  // 4 s: past every open-field shot's end at a border
    game.Run().Frame();
    if (!car->IsDrifting()) break;  // a border ends the shot
    const float elapsed = static_cast<float>(counter.steps) * platform::Time::kFixedStep;
    const platform::Vector3 model = game.Game().shot.GetShootPosByTime(elapsed);
    const platform::Vector3 real = car->GetTransform().Position() - start;
    worst = std::max(worst, glm::length(platform::Vector2(real.x, real.z) -
                                        platform::Vector2(model.x, model.z)));
  }
  return worst;
}

// The physics run of a shot keeps to the preview's promise for every aim, at every frame rate
// and wherever the release falls between physics steps.
TEST(ShotPhysics, CarFollowsTheModelAtEveryAngleFrameRateAndPhase) {
  std::vector<float> angles;
  for (int a = -45; a <= 45; a += 5) angles.push_back(static_cast<float>(a));
  for (float a : {31.0f, 34.5f, 38.0f, 42.5f}) {  // inside each wide spin branch
    angles.push_back(a);
    angles.push_back(-a);
  }
  float worst = 0;
  for (int fps : {30, 60, 120}) {
    const int phases = fps / 10;  // the frame and step grids meet again every 0.1 s
    for (int phase = 0; phase < phases; ++phase) {
      for (float angle : angles) {
        const float error = WorstShotError(angle, fps, phase);
        worst = std::max(worst, error);
        if (std::getenv("SKIDLANE_SHOT_TABLE"))
          std::printf("shot error %6.2f deg %3d fps phase %2d: %.3f\n", angle, fps, phase, error);
        EXPECT_LT(error, 0.35f) << "angle " << angle << " at " << fps << " fps, phase " << phase;
      }
    }
  }
  RecordProperty("worst_error", std::to_string(worst));
}

}  // namespace

namespace {

// The value is a pure function of the angle: the same angle gives the same bits, and a
// mirrored angle a mirrored shot.
TEST(ShotValue, SameAngleSameBitsAndMirroredAngleMirroredShot) {
  for (float a = -45; a <= 45; a += 0.75f) {
    const skidlane::ShotModel one = skidlane::ShotModelFor(a), two = skidlane::ShotModelFor(a);
    EXPECT_EQ(std::memcmp(&one, &two, sizeof one), 0) << a;
    EXPECT_EQ(one.currentAngle, a);
    EXPECT_EQ(one.driftSpin, skidlane::DriftSpinFor(a));
    if (a == 0) continue;
    const skidlane::ShotModel mirror = skidlane::ShotModelFor(-a);
    EXPECT_FLOAT_EQ(mirror.ShootVel.x, -one.ShootVel.x) << a;
    EXPECT_FLOAT_EQ(mirror.CurrentSlowDownTime, one.CurrentSlowDownTime) << a;
    EXPECT_FLOAT_EQ(mirror.GetShootPosByTime(1).x, -one.GetShootPosByTime(1).x) << a;
    EXPECT_EQ(mirror.getLookCnt(), one.getLookCnt()) << a;
  }
}

// The preview shows the value's dots, and the car drives the value it was handed at the
// release: an aim computed meanwhile (the home screen's hint, another car) changes neither.
TEST(ShotValue, PreviewShowsTheValueAndTheCarDrivesTheShotItWasGiven) {
  testing_support::GameHarness game("Fixture_Open");
  game.Touch(game.XForAngle(0), 2);
  const float x = game.XForAngle(20);
  game.Run().Press({x, 800});
  game.Run().Frames(12);  // past the 0.1 s hold: aiming
  GameManager& manager = game.Game();
  const skidlane::ShotModel fired = manager.shot;
  ASSERT_NEAR(fired.currentAngle, 20, 0.2f);
  for (int i = 0; i < fired.getLookCnt(); ++i) {
    const platform::SceneObject* dot = manager.path->dotTransLst[static_cast<std::size_t>(i)];
    ASSERT_TRUE(dot->ActiveSelf()) << i;
    const platform::Vector3 expected = fired.PreviewDot(i).pos + platform::Vector3(0, 0.3f, 0);
    EXPECT_LT(glm::length(dot->GetTransform().LocalPosition() - expected), 1e-4f) << i;
  }
  game.Run().Release();
  game.Run().Frame();
  PlayerManager* car = game.Car();
  ASSERT_TRUE(car && car->IsDrifting());
  manager.currentAngle = -40;  // another aim worked out while the car speeds up
  manager.calShootParam();
  ASSERT_NE(manager.shot.ShootVel.x, fired.ShootVel.x);
  game.Run().Frames(7);  // past the 0.1 s speed-up: the launch velocity is set
  const platform::Vector3 v = car->Object().GetComponent<platform::Rigidbody>()->Velocity();
  EXPECT_NEAR(v.x, fired.ShootVel.x + fired.SlowDownAcc.x * 0.02f, 1.5f);
  EXPECT_GT(v.x, 5);  // the fired shot swings right; the later aim would go left
}

}  // namespace
