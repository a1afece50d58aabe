#include "platform/render/quality.h"

#include <gtest/gtest.h>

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
