#include <gtest/gtest.h>

#include <cmath>

#include "game/gameplay/game_manager.h"
#include "game/gameplay/player_manager.h"
#include "platform/core/engine.h"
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
    EXPECT_NEAR(game->currentVx, c.vx, 2e-3) << c.angle;
    EXPECT_NEAR(game->currentAx, c.ax, 2e-2) << c.angle;
    EXPECT_NEAR(game->CurrentSlowDownTime, c.T, 1e-3) << c.angle;
    EXPECT_NEAR(game->currentAz, c.az, 2e-2) << c.angle;
    EXPECT_NEAR(game->DriftMaxVel.x, c.end_vx, 2e-2) << c.angle;
    EXPECT_EQ(game->ShootVel.z, 40);
  }
  Aim(30.001f);  // just above 30 takes the wide branch
  EXPECT_NEAR(game->CurrentSlowDownTime, 1.52f, 0.01f);
}

TEST_F(ShotModel, TrajectoryPhasesAndHeadings) {
  Aim(20);
  EXPECT_EQ(game->GetShootPosByTime(0), platform::Vector3(0));
  const platform::Vector3 end_of_speed_up = game->GetShootPosByTime(0.1f);
  EXPECT_NEAR(end_of_speed_up.z, 2, 1e-4);                   // 40 * 0.05
  EXPECT_NEAR(game->getShootLookAtByTime(0.05f), 20, 1e-3);  // the launch heading, not the speed
  // Continuous at the phase joins.
  for (float t : {0.1f, 2.1f}) {
    const platform::Vector3 before = game->GetShootPosByTime(t - 1e-4f),
                            after = game->GetShootPosByTime(t + 1e-4f);
    EXPECT_LT(glm::length(after - before), 0.02f);
  }
  Aim(0);
  EXPECT_NEAR(game->GetShootPosByTime(3).z, 118, 1e-3);  // 2 + 40 * 2.9, no deceleration at all
  EXPECT_EQ(game->getShootLookAtByTime(3), 0);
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
    EXPECT_EQ(game->getLookCnt(), c.dots) << c.x;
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
  for (const Case& c : cases)
    EXPECT_NEAR(PlayerManager::DriftSpin(c.angle), c.spin, 1e-3) << c.angle;
  for (float a = 0.5f; a <= 45; a += 0.5f)
    EXPECT_FLOAT_EQ(PlayerManager::DriftSpin(-a), -PlayerManager::DriftSpin(a)) << a;
}

class StepCounter : public platform::Component {
 public:
  int steps = 0;
  void OnPhysicsStep() override { ++steps; }
};

// The physics run of a shot follows the model: within 0.35 units over the first second,
// compared at the physics steps' own times, which is what keeps the preview honest.
TEST(ShotPhysics, CarFollowsTheClosedFormTrajectory) {
  for (float angle : {0.0f, 20.0f, -35.0f, 45.0f}) {
    testing_support::GameHarness game("Fixture_Open");
    game.Touch(game.XForAngle(0), 2);
    const float x = game.XForAngle(angle);
    game.Run().Press({x, 800});
    game.Run().Frames(12);
    game.Run().Release();
    game.Run().Frame();  // released: the shot starts
    PlayerManager* car = game.Car();
    ASSERT_TRUE(car->IsDrifting());
    const platform::Vector3 start = car->GetTransform().Position();
    auto& counter = game.GetEngine().CreateObject("Steps").AddComponent<StepCounter>();
    float worst = 0;
    for (int frame = 0; frame < 60; ++frame) {
      game.Run().Frame();
      const float elapsed = static_cast<float>(counter.steps) * platform::Time::kFixedStep;
      const platform::Vector3 model = game.Game().GetShootPosByTime(elapsed);
      const platform::Vector3 real = car->GetTransform().Position() - start;
      worst = std::max(worst, glm::length(platform::Vector2(real.x, real.z) -
                                          platform::Vector2(model.x, model.z)));
    }
    EXPECT_LT(worst, 0.35f) << "angle " << angle;
  }
}

}  // namespace
