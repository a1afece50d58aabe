#include "platform/render/quality.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace platform;

namespace {

TEST(Quality, NamesParseAndCoarserMeshesHaveFewerTriangles) {
  for (const char* name : {"low", "medium", "high", "auto"}) {
    Result<QualityChoice> parsed = ParseQuality(name);
    ASSERT_TRUE(parsed) << name;
    EXPECT_EQ(QualityName(*parsed), name);
  }
  for (const char* bad : {"", "Low", "ultra", "high ", "auto:", "auto:auto", "auto:ultra"}) {
    Result<QualityChoice> parsed = ParseQuality(bad);
    ASSERT_FALSE(parsed) << bad;
    EXPECT_NE(parsed.error().find("low, medium, high or auto"), std::string::npos);
  }
  // The coarser details still fill the same unit cube, each with fewer triangles.
  for (MeshShape shape : {MeshShape::kCylinder, MeshShape::kSphere}) {
    std::size_t finer = BuiltInMesh(shape, MeshDetail::kFull).indices.size() + 1;
    for (MeshDetail detail : {MeshDetail::kFull, MeshDetail::kMedium, MeshDetail::kCoarse}) {
      const MeshData& mesh = BuiltInMesh(shape, detail);
      EXPECT_LT(mesh.indices.size(), finer) << static_cast<int>(detail);
      finer = mesh.indices.size();
      float reach = 0;
      for (const MeshVertex& v : mesh.vertices) reach = std::max(reach, std::abs(v.position.y));
      EXPECT_FLOAT_EQ(reach, 0.5f);
    }
  }
  EXPECT_LT(BuiltInMesh(MeshShape::kSphere, MeshDetail::kMedium).indices.size() * 4,
            BuiltInMesh(MeshShape::kSphere, MeshDetail::kFull).indices.size() + 1);
  EXPECT_EQ(BuiltInMesh(MeshShape::kBox, MeshDetail::kCoarse).indices.size(),
            BuiltInMesh(MeshShape::kBox).indices.size());
}

// How many fields an aggregate has: the most initialisers it takes.
struct AnyField {
  template <typename T>
  operator T() const;
};
template <typename T, typename... Fields>
constexpr std::size_t FieldCount() {
  if constexpr (requires { T{Fields{}..., AnyField{}}; })
    return FieldCount<T, Fields..., AnyField>();
  else
    return sizeof...(Fields);
}

// Every setting, as a number that grows with what drawing costs, orders low < medium < high:
// a field that medium or low leaves at the level above's value fails here, and a new field
// must join the table.
TEST(Quality, EverySettingSpendsLessAtEachLevelDown) {
  struct Field {
    const char* name;
    double (*spend)(const QualitySettings&);
  };
  const Field fields[] = {
      {"render_scale", [](const QualitySettings& s) { return double{s.render_scale}; }},
      {"samples", [](const QualitySettings& s) { return double(s.samples); }},
      {"shadow_map_size", [](const QualitySettings& s) { return double(s.shadow_map_size); }},
      {"shadow_distance", [](const QualitySettings& s) { return double{s.shadow_distance}; }},
      {"particle_share", [](const QualitySettings& s) { return double{s.particle_share}; }},
      {"mesh_detail",
       [](const QualitySettings& s) { return double(static_cast<int>(s.mesh_detail)); }},
  };
  static_assert(FieldCount<QualitySettings>() == 6, "a new setting belongs in the table");
  EXPECT_EQ(std::size(fields), FieldCount<QualitySettings>());
  const QualitySettings low = SettingsFor(QualityLevel::kLow),
                        medium = SettingsFor(QualityLevel::kMedium),
                        high = SettingsFor(QualityLevel::kHigh);
  for (const Field& f : fields) {
    EXPECT_LT(f.spend(low), f.spend(medium)) << f.name;
    EXPECT_LT(f.spend(medium), f.spend(high)) << f.name;
  }
  // High is the renderer's defaults; low draws no shadows at all.
  const QualitySettings defaults;
  for (const Field& f : fields) EXPECT_EQ(f.spend(high), f.spend(defaults)) << f.name;
  EXPECT_EQ(low.shadow_map_size, 0);
  EXPECT_EQ(low.samples, 0);
  EXPECT_EQ(high.render_scale, 1);
}

// Auto starts low, keeps where it settled, and a fixed choice or a new auto replaces it.
TEST(Quality, AutoStartsLowOrWhereTheLastRunSettled) {
  const QualityChoice auto_low{true, QualityLevel::kLow}, auto_medium{true, QualityLevel::kMedium};
  const QualityChoice high{false, QualityLevel::kHigh};
  EXPECT_EQ(*ParseQuality("auto"), auto_low);
  EXPECT_EQ(*ParseQuality("auto:medium"), auto_medium);
  EXPECT_EQ(QualityName(auto_medium), "auto");
  EXPECT_EQ(StoredQuality(auto_medium), "auto:medium");
  EXPECT_EQ(*ParseQuality(StoredQuality(high)), high);
  struct Case {
    std::optional<QualityChoice> asked;
    std::string stored;
    QualityChoice starts;
  };
  const std::vector<Case> cases = {
      {std::nullopt, "", auto_low},                // a fresh machine
      {std::nullopt, "damaged", auto_low},         // unreadable: as fresh
      {std::nullopt, "auto:medium", auto_medium},  // where the last run settled
      {std::nullopt, "high", high},                // the player's fixed choice
      {auto_low, "auto:medium", auto_medium},      // auto asked again: the settled level
      {auto_low, "high", auto_low},                // auto asked instead of a fixed level
      {high, "auto:medium", high},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StartingQuality(c.asked, c.stored), c.starts)
        << (c.asked ? StoredQuality(*c.asked) : "none") << " over '" << c.stored << "'";
}

// Frame times in, levels out: each case feeds stretches of frames (a share of the budget each)
// and names the level after every stretch.
TEST(QualityGovernor, TableOfFrameTimesAndTheLevelsTheyLeadTo) {
  constexpr double kBudget = 1.0 / 60;
  constexpr int W = QualityGovernor::kWindow;
  constexpr int kCalm = QualityGovernor::kCalmWindows, kLong = QualityGovernor::kCalmAfterDrop;
  using L = QualityLevel;
  struct Stretch {
    int frames;
    double share;  // of the budget, each frame
    L after;
    bool one_late = false;  // one frame a window at 1.5 budgets, under a quarter of it
  };
  struct Case {
    const char* name;
    L start;
    std::vector<Stretch> stretches;
  };
  const std::vector<Case> cases = {
      {"a fast device climbs from low to high, one step per calm",
       L::kLow,
       {{W * (kCalm - 1), 0.2, L::kLow}, {W, 0.2, L::kMedium}, {W * kCalm, 0.2, L::kHigh}}},
      {"frames on budget without room hold the start", L::kLow, {{W * 50, 0.8, L::kLow}}},
      {"a slow device stays low", L::kLow, {{W * 50, 3.0, L::kLow}}},
      {"one late frame in every window spoils the room but is no miss",
       L::kMedium,
       {{W * 50, 0.2, L::kMedium, true}}},
      {"room, then misses: up and straight back down",
       L::kLow,
       {{W * kCalm, 0.2, L::kMedium}, {W, 2.0, L::kLow}}},
      {"a level left once is tried again only after the long calm",
       L::kMedium,
       {{W, 2.0, L::kLow}, {W * (kLong - 1), 0.2, L::kLow}, {W, 0.2, L::kMedium}}},
      {"no flapping: a level left twice is not tried again",
       L::kMedium,
       {{W, 2.0, L::kLow},
        {W * kLong, 0.2, L::kMedium},
        {W, 2.0, L::kLow},
        {W * kLong * 5, 0.2, L::kLow}}},
      {"settled below a level, the one beneath still steps down and back",
       L::kHigh,
       {{W, 2.0, L::kMedium},
        {W * kLong, 0.2, L::kHigh},
        {W, 2.0, L::kMedium},
        {W * kLong * 3, 0.2, L::kMedium},
        {W, 2.0, L::kLow},
        {W * kLong, 0.2, L::kMedium},
        {W * kLong * 3, 0.2, L::kMedium}}},
  };
  for (const Case& c : cases) {
    QualityGovernor governor(c.start);
    int step = 0;
    for (const Stretch& s : c.stretches) {
      for (int i = 0; i < s.frames; ++i)
        governor.AddFrame(kBudget * (s.one_late && i % W == 7 ? 1.5 : s.share), kBudget);
      EXPECT_EQ(QualityName(governor.Level()), QualityName(s.after))
          << c.name << ", after stretch " << step;
      ++step;
    }
  }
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
