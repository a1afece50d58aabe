// The nine trails on the player's car in the real game headless, through one drift: what they
// cost a weak phone (particles alive on the car) and whether the stars and hearts are large
// enough on the smallest phone's low-quality picture to show their shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "game/gameplay/player_manager.h"
#include "game/services/progress/application_model.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/render_world.h"
#include "support/game_harness.h"

using namespace skidlane;
using testing_support::GameHarness;

namespace {

// An iPhone SE's screen; low quality draws the scene at half its pixels.
constexpr platform::Vector2 kPhone{750, 1334};
constexpr float kLowSceneHeight = 1334 * 0.5f;
// Particles alive on one car at once, its four wheels together. Low quality draws a third of
// them; the simulation runs them all. Fire and lightning once reached 390: bolder looks come
// from larger particles and ribbons, not more of them.
constexpr std::size_t kParticleBudget = 200;

struct Drift {
  std::size_t peak_particles = 0;
  std::vector<float> pixels;  // on-screen size of each particle drawn, every tenth frame
};

Drift DriveWith(int trail) {
  GameHarness game("Fixture_One", kPhone);
  ApplicationModel::AddTrail(trail);
  game.Touch(game.XForAngle(0), 2);
  EXPECT_TRUE(game.WaitForAim());
  platform::HeadlessRunner& run = game.Run();
  run.Press({game.XForAngle(0), kPhone.y * 0.45f});
  run.Frames(12);
  run.Release();
  run.Frame();
  Drift drift;
  PlayerManager* car = game.Car();
  if (!car) return drift;
  const platform::Camera* camera = game.GetEngine().System<platform::RenderWorld>().MainCamera();
  for (int frame = 0; frame < 120 && car->IsDrifting(); ++frame) {
    run.Frame();
    std::size_t alive = 0;
    for (const platform::ParticleEmitter* emitter :
         car->Object().GetComponentsInChildren<platform::ParticleEmitter>()) {
      alive += emitter->AliveCount();
      if (frame % 10 != 0 || !camera) continue;
      const platform::Matrix4 view_proj =
          camera->ProjectionMatrix(kPhone.x / kPhone.y) * camera->ViewMatrix();
      const platform::Vector3 up = camera->GetTransform().Rotation() * platform::Vector3(0, 1, 0);
      for (const platform::Particle& p : emitter->Particles()) {
        const float half = emitter->SizeOf(p) / 2;
        const platform::Vector4 top = view_proj * platform::Vector4(p.position + up * half, 1);
        const platform::Vector4 bottom = view_proj * platform::Vector4(p.position - up * half, 1);
        if (top.w <= 0 || bottom.w <= 0) continue;
        drift.pixels.push_back(std::abs(top.y / top.w - bottom.y / bottom.w) / 2 * kLowSceneHeight);
      }
    }
    drift.peak_particles = std::max(drift.peak_particles, alive);
  }
  return drift;
}

TEST(TrailLooks, EveryTrailStaysInTheParticleBudgetAndStarsAndHeartsShowTheirShapes) {
  for (int trail = 0; trail < 9; ++trail) {
    SCOPED_TRACE(trail);
    Drift drift = DriveWith(trail);
    EXPECT_GT(drift.peak_particles, 0u);
    EXPECT_LE(drift.peak_particles, kParticleBudget);
    if (trail != 4 && trail != 5) continue;
    ASSERT_FALSE(drift.pixels.empty());
    std::nth_element(drift.pixels.begin(), drift.pixels.begin() + drift.pixels.size() / 2,
                     drift.pixels.end());
    // A star or a heart needs about a dozen pixels across to be one, not a dot.
    EXPECT_GE(drift.pixels[drift.pixels.size() / 2], 12.0f);
  }
}

}  // namespace
