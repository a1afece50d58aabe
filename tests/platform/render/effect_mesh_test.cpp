#include "platform/render/effect_mesh.h"

#include <gtest/gtest.h>

#include "platform/backends/headless/headless.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/trail_renderer.h"

using namespace platform;

namespace {

constexpr std::size_t kQuad = 6;

class TrailRibbonTest : public ::testing::Test {
 protected:
  TrailRibbonTest() {
    trail.time = 1;
    trail.width = 0.4f;
    trail.end_width = 0;
    trail.start_color = {1, 0, 0, 1};
    trail.end_color = {0, 0, 1, 0};
    trail.alignment = TrailAlignment::kFlat;
  }
  Engine engine;
  HeadlessRunner run{engine, 0.02f};
  SceneObject& wheel = engine.CreateObject("Wheel");
  TrailRenderer& trail = wheel.AddComponent<TrailRenderer>();
  EffectView view{{0, 10, -5}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

  // Moves the wheel 0.5 along +z per frame.
  void Drive(int frames) {
    for (int i = 0; i < frames; ++i) {
      wheel.GetTransform().SetPosition(wheel.GetTransform().Position() + Vector3(0, 0, 0.5f));
      run.Frame();
    }
  }
  std::vector<EffectVertex> Ribbon() const {
    std::vector<EffectVertex> out;
    AppendTrailRibbon(trail, view, out);
    return out;
  }
};

TEST_F(TrailRibbonTest, EmptyOrSinglePointTrailsGiveNothing) {
  EXPECT_TRUE(Ribbon().empty());  // never sampled
  Drive(1);
  ASSERT_EQ(trail.Points().size(), 1u);
  EXPECT_TRUE(Ribbon().empty());  // the one point is where the wheel is
  trail.emitting = false;
  wheel.GetTransform().SetPosition({0, 0, 9});
  EXPECT_TRUE(Ribbon().empty());  // not emitting: the ribbon does not reach the wheel
  trail.emitting = true;
  Drive(4);
  ASSERT_FALSE(Ribbon().empty());
  trail.Clear();
  EXPECT_TRUE(Ribbon().empty());
}

TEST_F(TrailRibbonTest, QuadsFadeAndNarrowWithTheAgeOfTheirPoints) {
  Drive(5);
  run.Frames(10);  // standing still: no new points, the old ones age
  ASSERT_EQ(trail.Points().size(), 5u);
  const std::vector<EffectVertex> ribbon = Ribbon();
  ASSERT_EQ(ribbon.size(), 4 * kQuad);
  float last_age = 2;
  for (std::size_t quad = 0; quad < 4; ++quad) {
    const EffectVertex* v = &ribbon[quad * kQuad];
    // a, b at the older point, c, d at the newer: a b c, a c d.
    const float older = v[0].uv.x, newer = v[2].uv.x;
    EXPECT_FLOAT_EQ(older, trail.AgeOf(trail.Points()[quad]));
    EXPECT_FLOAT_EQ(newer, trail.AgeOf(trail.Points()[quad + 1]));
    EXPECT_LT(newer, older);
    EXPECT_LT(older, last_age);
    last_age = older;
    for (const EffectVertex& corner : {v[0], v[1], v[2], v[5]}) {
      const float age = corner.uv.x;
      // Red at the head turning blue and clear with age; 0.4 wide narrowing to nothing. Both
      // ends (the wheel stands on the last point, so the ribbon stops there) fade out.
      const bool end = corner.position.z == 0.5f || corner.position.z == 2.5f;
      EXPECT_NEAR(corner.color.x, 1 - age, 1e-5);
      EXPECT_NEAR(corner.color.z, age, 1e-5);
      EXPECT_NEAR(corner.color.w, end ? 0 : 1 - age, 1e-5);
      EXPECT_NEAR(std::abs(corner.position.x), 0.2f * (1 - age), 1e-5);
      EXPECT_EQ(corner.position.x < 0, corner.uv.y == 0);  // the left edge is v 0
      EXPECT_FLOAT_EQ(corner.position.y, 0.02f);           // just above the road
    }
    EXPECT_FLOAT_EQ(v[0].position.z, 0.5f * static_cast<float>(quad + 1));
    EXPECT_FLOAT_EQ(v[2].position.z, 0.5f * static_cast<float>(quad + 2));
  }
}

TEST_F(TrailRibbonTest, AStopAndRestartBreaksTheRibbonAndItReachesTheWheel) {
  trail.time = 5;
  Drive(4);  // z 0.5 .. 2
  trail.emitting = false;
  Drive(4);  // flies on to z 4 laying nothing
  trail.emitting = true;
  Drive(3);  // z 4.5 .. 5.5, a new segment
  ASSERT_EQ(trail.Points().size(), 7u);
  std::vector<EffectVertex> ribbon = Ribbon();
  ASSERT_EQ(ribbon.size(), (3 + 2) * kQuad);
  for (std::size_t quad = 0; quad < 5; ++quad) {
    const float from = ribbon[quad * kQuad].position.z, to = ribbon[quad * kQuad + 2].position.z;
    EXPECT_NEAR(to - from, 0.5f, 1e-5) << "quad " << quad;  // none bridges 2 .. 4.5
  }

  // The first segment fades out at both of its ends, the second at its old end only: it
  // reaches the wheel.
  EXPECT_EQ(ribbon[0].color.w, 0);              // z 0.5
  EXPECT_EQ(ribbon[2 * kQuad + 2].color.w, 0);  // z 2
  EXPECT_EQ(ribbon[3 * kQuad].color.w, 0);      // z 4.5

  // Moved less than min_vertex_distance since the last point: one more quad up to the wheel.
  wheel.GetTransform().SetPosition({0, 0, 5.55f});
  ribbon = Ribbon();
  ASSERT_EQ(ribbon.size(), 6 * kQuad);
  EXPECT_FLOAT_EQ(ribbon.back().position.z, 5.55f);
  EXPECT_EQ(ribbon.back().uv.x, 0);
  EXPECT_GT(ribbon.back().color.w, 0.9f);  // no fade under the wheel
}

TEST_F(TrailRibbonTest, AZigzagThrowsPointsToEitherSideInTurn) {
  trail.time = 5;
  trail.zigzag = 0.3f;
  Drive(8);
  const std::vector<EffectVertex> ribbon = Ribbon();
  ASSERT_EQ(ribbon.size(), 7 * kQuad);
  float last = 0;
  for (std::size_t quad = 0; quad < 7; ++quad) {
    // The middle of the ribbon at the quad's older point.
    const float x = (ribbon[quad * kQuad].position.x + ribbon[quad * kQuad + 1].position.x) / 2;
    EXPECT_GE(std::abs(x), 0.6f * 0.3f - 1e-5f) << "quad " << quad;
    EXPECT_LE(std::abs(x), 0.3f + 1e-5f) << "quad " << quad;
    if (quad > 0) {
      EXPECT_LT(x * last, 0) << "quad " << quad << ": the same side twice";
    }
    last = x;
  }
}

TEST_F(TrailRibbonTest, FlickerWaversTheWidthAndBrightnessOverTimeWithinItsShare) {
  trail.time = 5;
  trail.end_width = 0.4f;
  trail.end_color = trail.start_color;
  Drive(4);
  struct Case {
    float flicker;
    bool wavers;
  };
  for (const Case& c : {Case{0, false}, Case{0.5f, true}}) {
    SCOPED_TRACE(c.flicker);
    trail.flicker = c.flicker;
    float low = 1e9f, high = 0;
    for (int frame = 0; frame < 30; ++frame) {
      run.Frame();
      const std::vector<EffectVertex> ribbon = Ribbon();
      const EffectVertex* quad = &ribbon[kQuad];  // the second quad's older corners
      const float width = glm::distance(quad[0].position, quad[1].position);
      EXPECT_NEAR(quad[0].color.w / width, 1 / 0.4f, 1e-3);  // dims as it narrows
      low = std::min(low, width);
      high = std::max(high, width);
    }
    EXPECT_GE(low, 0.4f * (1 - c.flicker) - 1e-5f);
    EXPECT_LE(high, 0.4f + 1e-5f);
    EXPECT_EQ(high - low > 0.05f, c.wavers) << low << " .. " << high;
  }
}

TEST_F(TrailRibbonTest, AViewAlignedRibbonTurnsItsFaceToTheCamera) {
  trail.alignment = TrailAlignment::kView;
  Drive(3);  // along +z
  struct Case {
    Vector3 camera;
    Vector3 across;  // the axis the ribbon's width lies on
  };
  const Case cases[] = {{{0, 10, 1}, {1, 0, 0}}, {{10, 0, 1}, {0, 1, 0}}};
  for (const Case& c : cases) {
    view.position = c.camera;
    const std::vector<EffectVertex> ribbon = Ribbon();
    ASSERT_EQ(ribbon.size(), 2 * kQuad);
    const Vector3 width = ribbon[1].position - ribbon[0].position;
    EXPECT_NEAR(std::abs(glm::dot(glm::normalize(width), c.across)), 1, 1e-4);
  }
}

class ParticleBillboardTest : public ::testing::Test {
 protected:
  ParticleBillboardTest() {
    emitter.rate = 0;
    emitter.speed = 0;
    emitter.size = 0.5f;
    emitter.end_size = 0.5f;
    emitter.lifetime = 10;
    emitter.play_on_activate = false;
    // Still particles at these depths before a camera at the origin looking along +z.
    for (float z : {5.0f, 10.0f, 2.0f, -3.0f}) {
      holder.GetTransform().SetPosition({0, 0, z});
      emitter.Emit(1);
    }
  }
  std::vector<float> Depths(float share) const {
    std::vector<EffectVertex> out;
    AppendParticleBillboards(emitter, EffectView{}, share, out);
    std::vector<float> depths;
    for (std::size_t i = 0; i < out.size(); i += kQuad) {
      EXPECT_NEAR(out[i + 2].position.x - out[i].position.x, 0.5f, 1e-5);  // size across
      depths.push_back(out[i].position.z);
    }
    return depths;
  }
  Engine engine;
  SceneObject& holder = engine.CreateObject("Particles");
  ParticleEmitter& emitter = holder.AddComponent<ParticleEmitter>();
};

TEST_F(ParticleBillboardTest, FarToNearWithoutThoseBehindTheCameraAndAShareOfThem) {
  EXPECT_EQ(Depths(1), (std::vector<float>{10, 5, 2}));
  emitter.additive = true;  // light adds up in any order: kept as emitted
  EXPECT_EQ(Depths(1), (std::vector<float>{5, 10, 2}));
  EXPECT_EQ(Depths(0.5f), (std::vector<float>{10}));  // every second; the fourth is behind
  EXPECT_TRUE(Depths(0).empty());
}

}  // namespace
