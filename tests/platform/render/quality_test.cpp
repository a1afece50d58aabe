#include "platform/render/quality.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace platform;

namespace {

TEST(Quality, NamesParseAndLevelsSpendLessDownwards) {
  for (const char* name : {"low", "medium", "high", "auto"}) {
    Result<QualityChoice> parsed = ParseQuality(name);
    ASSERT_TRUE(parsed) << name;
    EXPECT_EQ(QualityName(*parsed), name);
  }
  for (const char* bad : {"", "Low", "ultra", "high "}) {
    Result<QualityChoice> parsed = ParseQuality(bad);
    ASSERT_FALSE(parsed) << bad;
    EXPECT_NE(parsed.error().find("low, medium, high or auto"), std::string::npos);
  }
  const QualitySettings low = SettingsFor(QualityLevel::kLow),
                        medium = SettingsFor(QualityLevel::kMedium),
                        high = SettingsFor(QualityLevel::kHigh);
  EXPECT_EQ(high.render_scale, 1);
  EXPECT_LT(low.render_scale, medium.render_scale);
  EXPECT_LT(medium.render_scale, high.render_scale);
  EXPECT_LT(low.samples, medium.samples);
  EXPECT_LT(medium.samples, high.samples);
  EXPECT_EQ(low.shadow_map_size, 0);
  EXPECT_LT(medium.shadow_map_size, high.shadow_map_size);
  EXPECT_LT(low.particle_share, medium.particle_share);
  // What each level sets, as the renderer reads it.
  struct Preset {
    QualitySettings settings;
    float scale;
    int samples, shadow_map;
    MeshDetail detail;
  } presets[] = {{high, 1, 4, 1024, MeshDetail::kFull},
                 {medium, 0.75f, 2, 512, MeshDetail::kFull},
                 {low, 0.5f, 0, 0, MeshDetail::kCoarse}};
  for (const Preset& p : presets) {
    EXPECT_EQ(p.settings.render_scale, p.scale);
    EXPECT_EQ(p.settings.samples, p.samples);
    EXPECT_EQ(p.settings.shadow_map_size, p.shadow_map);
    EXPECT_EQ(p.settings.mesh_detail, p.detail);
  }
  // The coarse meshes still fill the same unit cube, with a quarter of the sphere's triangles.
  for (MeshShape shape : {MeshShape::kCylinder, MeshShape::kSphere}) {
    const MeshData &fine = BuiltInMesh(shape), &coarse = BuiltInMesh(shape, MeshDetail::kCoarse);
    EXPECT_LT(coarse.indices.size() * 2, fine.indices.size() + 1);
    float reach = 0;
    for (const MeshVertex& v : coarse.vertices) reach = std::max(reach, std::abs(v.position.y));
    EXPECT_FLOAT_EQ(reach, 0.5f);
  }
  EXPECT_EQ(BuiltInMesh(MeshShape::kBox, MeshDetail::kCoarse).indices.size(),
            BuiltInMesh(MeshShape::kBox).indices.size());
}

TEST(QualityGovernor, StepsDownOnMissedFramesAndUpOnlyAfterCalm) {
  constexpr double kBudget = 1.0 / 60;
  QualityGovernor governor(QualityLevel::kHigh);
  const auto run = [&](int frames, double seconds) {
    int changes = 0;
    for (int i = 0; i < frames; ++i) changes += governor.AddFrame(seconds, kBudget);
    return changes;
  };
  // A few late frames in a window are noise.
  EXPECT_EQ(run(QualityGovernor::kWindow - 3, kBudget * 0.8) + run(3, kBudget * 2), 0);
  EXPECT_EQ(governor.Level(), QualityLevel::kHigh);
  // Sustained misses: one step per window, down to low and no further.
  EXPECT_EQ(run(QualityGovernor::kWindow, kBudget * 2), 1);
  EXPECT_EQ(governor.Level(), QualityLevel::kMedium);
  EXPECT_EQ(run(QualityGovernor::kWindow * 3, kBudget * 2), 1);
  EXPECT_EQ(governor.Level(), QualityLevel::kLow);
  // Frames on budget but without room keep the level.
  EXPECT_EQ(run(QualityGovernor::kWindow * 30, kBudget * 0.8), 0);
  // Room: up to the level it left only after the long calm.
  EXPECT_EQ(run(QualityGovernor::kWindow * (QualityGovernor::kCalmAfterDrop - 1), kBudget * 0.3),
            0);
  EXPECT_EQ(run(QualityGovernor::kWindow, kBudget * 0.3), 1);
  EXPECT_EQ(governor.Level(), QualityLevel::kMedium);
  EXPECT_EQ(run(QualityGovernor::kWindow * QualityGovernor::kCalmAfterDrop, kBudget * 0.3), 1);
  EXPECT_EQ(governor.Level(), QualityLevel::kHigh);
  EXPECT_EQ(run(QualityGovernor::kWindow * 40, kBudget * 0.1), 0);  // nothing above high
  EXPECT_FALSE(governor.AddFrame(1, 0));                            // no budget, no judgement
}

}  // namespace
