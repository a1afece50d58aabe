#include "platform/render/particle_emitter.h"

#include <gtest/gtest.h>

#include "platform/backends/headless/headless.h"
#include "platform/render/render_world.h"

using namespace platform;

namespace {

class ParticleTest : public ::testing::Test {
 protected:
  ParticleTest() { engine.GetRandom().Seed(7); }
  Engine engine;
  HeadlessRunner run{engine, 0.01f};
  SceneObject& holder = engine.CreateObject("Particles");
  ParticleEmitter& MakeEmitter() {
    ParticleEmitter& e = holder.AddComponent<ParticleEmitter>();
    e.rate = 25;  // a quarter particle per 0.01 s frame: exact in binary
    e.burst = 5;
    e.lifetime = 0.5f;
    e.speed = 2;
    e.spread = 30;
    return e;
  }
};

TEST_F(ParticleTest, BurstThenRateThenLifetimeEnds) {
  ParticleEmitter& e = MakeEmitter();
  EXPECT_TRUE(e.IsPlaying());  // plays on activation
  run.Frame();
  EXPECT_EQ(e.AliveCount(), 5u);  // the burst; the rate owes a quarter of a particle so far
  run.Frames(29);                 // 0.3 s: 7 more from the rate, none old enough to die
  EXPECT_EQ(e.AliveCount(), 12u);
  for (const Particle& p : e.Particles()) {
    // Inside the 30 degree cone around +y, moving at the given speed.
    EXPECT_NEAR(glm::length(p.velocity), 2, 1e-4);
    EXPECT_GE(p.velocity.y / 2, std::cos(30 * kDegToRad) - 1e-5);
  }
  run.Frames(30);  // burst particles (0.6 s old) have died; the rate keeps 12 or 13 alive
  EXPECT_NEAR(static_cast<double>(e.AliveCount()), 12.5, 1);
  EXPECT_LT(e.ColorOf(e.Particles().front()).a, e.ColorOf(e.Particles().back()).a);
}

TEST_F(ParticleTest, RestartClearsAndBurstsAgain) {
  ParticleEmitter& e = MakeEmitter();
  e.rate = 0;
  run.Frames(10);
  ASSERT_EQ(e.AliveCount(), 5u);
  e.Restart();
  EXPECT_EQ(e.AliveCount(), 0u);
  run.Frame();
  EXPECT_EQ(e.AliveCount(), 5u);
  for (const Particle& p : e.Particles()) EXPECT_EQ(p.age, 0);  // all new
}

TEST_F(ParticleTest, HideDeactivatesAndClearsShowPlaysAgain) {
  ParticleEmitter& e = MakeEmitter();
  run.Frames(10);
  e.Hide();
  EXPECT_FALSE(holder.ActiveSelf());
  EXPECT_EQ(e.AliveCount(), 0u);
  EXPECT_TRUE(engine.System<RenderWorld>().Emitters().empty());
  run.Frames(10);
  EXPECT_EQ(e.AliveCount(), 0u);
  e.Show();
  EXPECT_TRUE(holder.ActiveSelf());
  EXPECT_TRUE(e.IsPlaying());
  run.Frame();
  EXPECT_EQ(e.AliveCount(), 5u);

  // Without play-on-activate, Show still plays.
  e.play_on_activate = false;
  e.Hide();
  e.Show();
  EXPECT_TRUE(e.IsPlaying());
}

TEST_F(ParticleTest, OneShotStopsAfterItsDurationAndTheCapHolds) {
  ParticleEmitter& e = MakeEmitter();
  e.looping = false;
  e.duration = 0.2f;
  e.rate = 1000;
  e.max_particles = 50;
  e.lifetime = 5;
  run.Frames(30);
  EXPECT_FALSE(e.IsPlaying());
  EXPECT_EQ(e.AliveCount(), 50u);
  e.Stop(true);
  e.max_particles = 1000;
  e.Play();
  run.Frames(30);
  // 0.2 s at 1000 per second plus the burst, whatever the frame split.
  EXPECT_NEAR(static_cast<double>(e.AliveCount()), 205, 1);
}

TEST_F(ParticleTest, WorldSpaceParticlesStayWhereTheyWereEmitted) {
  ParticleEmitter& e = MakeEmitter();
  e.rate = 0;
  e.speed = 0;
  e.gravity = 10;
  run.Frame();
  holder.GetTransform().SetPosition({5, 0, 0});
  run.Frames(10);
  for (const Particle& p : e.Particles()) {
    EXPECT_EQ(p.position.x, 0);
    EXPECT_LT(p.position.y, 0);  // falling
  }
}

TEST(ParticleDeterminism, SameSeedSameParticles) {
  auto simulate = [] {
    Engine engine;
    engine.GetRandom().Seed(42);
    HeadlessRunner run(engine);
    ParticleEmitter& e = engine.CreateObject("P").AddComponent<ParticleEmitter>();
    e.spread = 90;
    e.randomness = 0.5f;
    e.radius = 0.3f;
    run.Frames(40);
    std::vector<Vector3> positions;
    for (const Particle& p : e.Particles()) positions.push_back(p.position);
    return positions;
  };
  const std::vector<Vector3> first = simulate();
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(first, simulate());
}

}  // namespace

namespace {

// How many particles there are never moves the shared source the game draws prizes from, and a
// program that draws nothing keeps none at all.
TEST(ParticleSource, SharedRandomUntouchedAndNothingKeptWhenSwitchedOff) {
  const auto shared_draws = [](bool particles, std::size_t* alive) {
    Engine engine;
    engine.GetRandom().Seed(11);
    engine.System<RenderWorld>().SetSimulateParticles(particles);
    HeadlessRunner run(engine);
    ParticleEmitter& e = engine.CreateObject("P").AddComponent<ParticleEmitter>();
    e.rate = 200;
    e.burst = 20;
    e.randomness = 0.5f;
    e.radius = 0.3f;
    run.Frames(20);
    e.Emit(10);
    *alive = e.AliveCount();
    std::vector<int> draws;
    for (int i = 0; i < 8; ++i) draws.push_back(engine.GetRandom().Range(0, 1000));
    return draws;
  };
  std::size_t with = 0, without = 0;
  const std::vector<int> drawn_with = shared_draws(true, &with);
  const std::vector<int> drawn_without = shared_draws(false, &without);
  EXPECT_GT(with, 50u);
  EXPECT_EQ(without, 0u);
  EXPECT_EQ(drawn_with, drawn_without);
  Engine fresh;
  fresh.GetRandom().Seed(11);
  std::vector<int> untouched;
  for (int i = 0; i < 8; ++i) untouched.push_back(fresh.GetRandom().Range(0, 1000));
  EXPECT_EQ(drawn_with, untouched);
}

}  // namespace
