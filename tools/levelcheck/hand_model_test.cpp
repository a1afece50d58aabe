// The hand model's arithmetic on made-up sweeps, and the climb's rules on made-up records.
#include "hand_model.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "difficulty.h"

namespace levelcheck {
namespace {

// A sweep of `positions` aims `step` degrees apart centred on 0, parking where `parks` says.
ParkMap Sweep(int positions, double step, const std::function<bool(double)>& parks,
              int moments = 1) {
  ParkMap map;
  map.step = step;
  map.first_angle = -step * (positions - 1) / 2;
  for (int m = 0; m < moments; ++m) {
    std::vector<char> row;
    for (int aim = 0; aim < positions; ++aim) row.push_back(parks(map.first_angle + aim * step));
    map.parked.push_back(row);
  }
  return map;
}

// The share of a normal spread within `half` of its middle.
double Within(double half, double sigma) {
  return std::erf(half / (sigma * std::sqrt(2.0)));
}

TEST(HandModel, WindowAroundItsMiddleWinsAsTheNormalSpreadSays) {
  struct Case {
    double from, to;  // the parking aims, degrees (inclusive, on the sweep's grid)
    double sigma;
    double expected;
  };
  // Each swept aim stands for half a step either side, so a run of k aims is k steps wide.
  const Case cases[] = {
      {-3.75, 3.75, 4, Within(4, 4)},    // 8 deg at 4: 0.683
      {-3.75, 3.75, 2, Within(4, 2)},    // 8 deg at 2: 0.954
      {-1.75, 1.75, 4, Within(2, 4)},    // 4 deg at 4: 0.383
      {4.25, 15.75, 4, Within(6, 4)},    // 12 deg off the middle: the middle is the window's
      {-20.25, 9.25, 4, Within(15, 4)},  // 30 deg: all but certain
  };
  for (const Case& c : cases) {
    const ParkMap map = Sweep(180, 0.5, [&](double a) { return a >= c.from && a <= c.to; });
    const HandChance hand = HandModel(map, c.sigma);
    EXPECT_NEAR(hand.best, c.expected, 1e-9) << c.from << ".." << c.to << " sigma " << c.sigma;
    EXPECT_NEAR(hand.any, c.expected, 1e-9) << "one moment: chosen or not is the same";
  }
}

TEST(HandModel, AimsBeyondTheSweepClampToItsEnds) {
  // The pointer clamps at the last aim, so a window reaching the end holds everything past it.
  const ParkMap edge = Sweep(121, 0.75, [](double a) { return a >= 45 - 5.25 - 1e-9; });
  const double middle = 45 - 5.25 / 2;
  const double lo = 45 - 5.25 - 0.375;
  const double expected = 0.5 * std::erfc((lo - middle) / (4 * std::sqrt(2.0)));
  EXPECT_NEAR(HandModel(edge, 4).best, expected, 1e-9);
  EXPECT_NEAR(HandModel(Sweep(121, 0.75, [](double) { return true; }), 4).best, 1, 1e-12);
  EXPECT_EQ(HandModel(Sweep(121, 0.75, [](double) { return false; }), 4).best, 0);
}

TEST(HandModel, MomentChosenTakesTheBestMomentNotChosenAveragesAtOneAim) {
  ParkMap map = Sweep(
      121, 0.75, [](double a) { return a >= -6 && a <= 6; }, 4);
  const double wide = ChanceAt(map, 0, 0, 4);
  // Moment 1 parks nowhere, moment 2 only a narrow window off to the side, moment 3 as 0.
  for (char& c : map.parked[1]) c = 0;
  for (int aim = 0; aim < 121; ++aim) {
    const double a = map.first_angle + aim * map.step;
    map.parked[2][static_cast<std::size_t>(aim)] = a >= 20 && a <= 24;
  }
  const double side_at_zero = ChanceAt(map, 2, 0, 4);
  const double narrow_at_middle = ChanceAt(map, 2, 22.125, 4);
  const HandChance hand = HandModel(map, 4);
  EXPECT_NEAR(hand.best, wide, 1e-12);
  // Not chosen: one aim for every moment; the wide window's middle does best here.
  EXPECT_NEAR(hand.any, (wide + 0 + side_at_zero + wide) / 4, 1e-12);
  EXPECT_GT(hand.any, (ChanceAt(map, 0, 22.125, 4) + narrow_at_middle) / 4);
  EXPECT_LT(hand.any, hand.best);
}

TEST(HandModel, FinerSweepOfTheSameWindowGivesTheSameChance) {
  // A window whose edges fall between the swept aims: each aim's half-step cell puts the edge
  // within half a step, so the coarse sweep's chance is within the slope times that.
  const auto parks = [](double a) { return a >= -4.1 && a <= 3.3; };
  const double fine = HandModel(Sweep(3601, 0.025, parks), 4).best;
  const double exact = Within(3.7, 4);
  EXPECT_NEAR(fine, exact, 0.002);
  const double coarse = HandModel(Sweep(121, 0.75, parks), 4).best;
  // Half a step at each edge, at the normal's steepest there (0.1 per degree at sigma 4).
  EXPECT_NEAR(coarse, exact, 2 * 0.375 * 0.1);
}

TEST(HandModel, ExpectedFailsOfARunOfShots) {
  struct Case {
    std::vector<double> chances;
    double expected;
  };
  const Case cases[] = {
      {{1}, 0},
      {{0.5}, 1},
      {{0.5, 0.5}, 3},  // a fail on the second sends the player back to the first
      {{0.8, 0.9}, 1 / 0.72 - 1},
      {{0.95, 0.95, 0.95}, 1 / (0.95 * 0.95 * 0.95) - 1},
  };
  for (const Case& c : cases) EXPECT_NEAR(ExpectedFails(c.chances), c.expected, 1e-12);
  EXPECT_EQ(ExpectedFails({0.9, 0}), std::numeric_limits<double>::infinity());
}

// A solved level of made-up sweeps: each stage parks over aims [first, last] at every moment.
skidlane::StageSolution Stage(int part, int car, int moments, int first, int last) {
  skidlane::StageSolution stage;
  stage.part = part;
  stage.car = car;
  stage.positions = 121;
  for (int m = 0; m < moments; ++m) {
    stage.waits.push_back(0.5f * static_cast<float>(m));
    for (int aim = 0; aim < stage.positions; ++aim) {
      skidlane::ShotOutcome o;
      o.shot.aim = aim;
      o.shot.moment = m;
      o.shot.angle = -45.0f + 0.75f * static_cast<float>(aim);
      o.end = aim >= first && aim <= last ? skidlane::ShotEnd::kParked : skidlane::ShotEnd::kFailed;
      o.slot = o.end == skidlane::ShotEnd::kParked ? 0 : -1;
      stage.outcomes.push_back(o);
    }
  }
  stage.windows.push_back({0, 0, first, last});
  return stage;
}

TEST(Measure, ReadsEachCarsSweepAndAddsFailsPerPart) {
  skidlane::LevelSolution level;
  level.truck_part = 1;
  level.stages = {Stage(0, 0, 1, 40, 65), Stage(0, 1, 1, 50, 57), Stage(1, 0, 4, 20, 60)};
  // The third car parks at only one moment of four.
  for (int m = 1; m < 4; ++m)
    for (int aim = 0; aim < 121; ++aim)
      level.stages[2].outcomes[static_cast<std::size_t>(m * 121 + aim)].end =
          skidlane::ShotEnd::kFailed;
  const Difficulty d = Measure(level);
  ASSERT_EQ(d.cars.size(), 3u);
  EXPECT_EQ(d.truck_part, 1);
  EXPECT_NEAR(d.cars[0].width, 26 * 0.75, 1e-4);
  EXPECT_NEAR(d.cars[0].casual.best, Within(13 * 0.75, 4), 1e-5);
  EXPECT_NEAR(d.cars[1].careful.best, Within(4 * 0.75, 2), 1e-5);
  EXPECT_NEAR(d.cars[2].casual.any, d.cars[2].casual.best / 4, 1e-9);
  const double part0 = 1 / (d.cars[0].casual.best * d.cars[1].casual.best) - 1;
  EXPECT_NEAR(d.Fails(Hand::kCasual, Moment::kBest), part0 + 1 / d.cars[2].casual.best - 1, 1e-9);
  EXPECT_NEAR(d.Fails(Hand::kCasual, Moment::kAny),
              1 / (d.cars[0].casual.any * d.cars[1].casual.any) - 1 + 1 / d.cars[2].casual.any - 1,
              1e-9);
}

// >> records

CarFigure Shot(int part, double casual, double width = 10) {
  CarFigure s;
  s.part = part;
  s.width = width;
  s.casual = {casual, casual * 0.9};
  s.careful = {std::min(1.0, casual + 0.04), casual};
  return s;
}

TEST(Records, FailsAddUpPerPartAndTheRecordReadsBack) {
  Record r{
      "Level3_4", 7.25, 9, 4.5f, true, -1, {Shot(0, 0.9), Shot(1, 0.8), Shot(1, 0.5), Shot(2, 1)}};
  r.shots[2].car = 1;
  EXPECT_NEAR(r.Fails(Hand::kCasual, Moment::kBest), (1 / 0.9 - 1) + (1 / 0.4 - 1), 1e-12);
  const std::optional<Record> back = ParseRecord(FormatRecord(r));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->name, "Level3_4");
  EXPECT_EQ(back->truck_part, -1);
  ASSERT_EQ(back->shots.size(), 4u);
  EXPECT_EQ(back->shots[2].part, 1);
  EXPECT_EQ(back->shots[2].car, 1);
  EXPECT_NEAR(back->shots[2].casual.any, 0.45, 1e-5);
  EXPECT_NEAR(back->Fails(Hand::kCasual, Moment::kBest), r.Fails(Hand::kCasual, Moment::kBest),
              1e-4);
}

TEST(Records, TextThatIsNotARecordIsRefused) {
  const std::string head = "Level1_2 figure 3.000 narrowest 9 rest_gap 2.0 winnable truck -1 ";
  const std::string shot = "shot 0 0 width 9.00 careful 0.99 0.98 casual 0.95 0.90\n";
  EXPECT_TRUE(ParseRecord(head + "shots 1\n" + shot));
  const std::string bad[] = {
      "Level1_2 figure 3.000 narrowest 9 rest_gap 2.0 winnable\n",  // before the hand's figures
      head + "shots 2\n" + shot,                                    // a shot short
      head + "shots 1\n" + "shot 0 0 width 9.00 careful 0.99 0.98\n",
      head + "shots 1\n" + shot + "shot 1 0 width 9.00 careful 0.99 0.98 casual 0.95 0.90\n",
      head + "shots 1\n" + "shot 0 0 wide 9.00 careful 0.99 0.98 casual 0.95 0.90\n",
      "Level1_2 figure 3.000 narrowest 9 rest_gap 2.0 maybe truck -1 shots 0\n",
  };
  for (const std::string& text : bad) EXPECT_FALSE(ParseRecord(text)) << text;
}

// >> the climb

// Ten scenes of ten whose casual median per shot falls from 0.96 to 0.798; every level three
// one-car parts at the scene's chance, the boss a fourth, harder, in its truck part.
struct Catalogue {
  std::vector<std::string> names;
  std::vector<Record> records;

  Catalogue() {
    for (int s = 0; s < 10; ++s) {
      const double chance = 0.96 - 0.018 * s;
      for (int i = 0; i < 10; ++i) {
        const bool boss = i == 9;
        Record r;
        r.name = boss ? "BossLevel_" + std::to_string(s + 1)
                      : "Level" + std::to_string(s + 1) + "_" + std::to_string(i + 1);
        r.winnable = true;
        for (int p = 0; p < 3; ++p) r.shots.push_back(Shot(p, chance));
        if (boss) {
          r.truck_part = 3;
          r.shots.push_back(Shot(3, chance - 0.1));
        }
        names.push_back(r.name);
        records.push_back(r);
      }
    }
  }
  Record& Level(int scene, int index) {
    return records[static_cast<std::size_t>(scene * 10 + index)];
  }
};

TEST(Climb, EachRuleFailsForItsOwnReason) {
  struct Case {
    const char* what;
    std::function<void(Catalogue&)> change;
    const char* fault;  // "" : the climb holds
  };
  const Case cases[] = {
      {"as made", [](Catalogue&) {}, ""},
      {"a level harder than its boss",
       [](Catalogue& c) { c.Level(3, 4).shots.push_back(Shot(3, 0.4)); },
       "Level4_5 (1.81 fails) is not easier than BossLevel_4"},
      {"scene 1's boss a fail and more",
       [](Catalogue& c) { c.Level(0, 9).shots.back().casual.best = 0.45; },
       "BossLevel_1 (1.35 fails) is not gentle"},
      {"scene 1 too hard per shot",
       [](Catalogue& c) {
         for (int i = 0; i < 10; ++i)
           for (CarFigure& s : c.Level(0, i).shots) s.casual.best -= 0.016;
       },
       "scene 1 median chance 0.944 is under 0.95"},
      {"scene 10 too easy per shot",
       [](Catalogue& c) {
         for (int i = 0; i < 10; ++i)
           for (CarFigure& s : c.Level(9, i).shots) s.casual.best += 0.004;
       },
       "scene 10 median chance 0.802 is above 0.80"},
      {"scene 6 easier than scene 5",
       [](Catalogue& c) {
         for (int i = 0; i < 10; ++i)
           for (CarFigure& s : c.Level(5, i).shots) s.casual.best += 0.03;
       },
       "scene 6 median chance 0.900 is above scene 5's 0.888"},
      {"a pixel hunt", [](Catalogue& c) { c.Level(6, 2).shots[1].width = 3.75; },
       "Level7_3 part 1 car 1: widest window 3.8 deg, under 4 deg"},
      {"the boss's tightest shot before the truck",
       [](Catalogue& c) { c.Level(7, 9).shots[0].casual.best = 0.7; },
       "BossLevel_8: its tightest shot (part 0 car 1, chance 0.700) is not in its truck part 3"},
      {"a boss without a truck", [](Catalogue& c) { c.Level(1, 9).truck_part = -1; },
       "BossLevel_2 has no truck part"},
      {"a level not measured", [](Catalogue& c) { c.records.erase(c.records.begin() + 33); },
       "Level4_4 has no measured figure"},
      {"a level not winnable", [](Catalogue& c) { c.Level(8, 0).winnable = false; },
       "Level9_1 has no measured figure"},
  };
  for (const Case& c : cases) {
    Catalogue catalogue;
    c.change(catalogue);
    std::string text;
    const bool climbs = CheckClimb(catalogue.names, catalogue.records, text);
    if (std::string(c.fault).empty()) {
      EXPECT_TRUE(climbs) << c.what << "\n" << text;
      EXPECT_NE(text.find("difficulty climbs: scene 1 gentle"), std::string::npos) << text;
      continue;
    }
    EXPECT_FALSE(climbs) << c.what << "\n" << text;
    EXPECT_NE(text.find(c.fault), std::string::npos) << c.what << "\n" << text;
    EXPECT_NE(text.find("faults (1):"), std::string::npos) << c.what << ": one fault\n" << text;
    EXPECT_EQ(text.find("difficulty climbs"), std::string::npos) << text;
    EXPECT_NE(text.find("DIFFICULTY DOES NOT CLIMB"), std::string::npos) << text;
  }
}

TEST(Climb, TablesShowEachScenesMedianAndBoss) {
  Catalogue catalogue;
  std::string text;
  ASSERT_TRUE(CheckClimb(catalogue.names, catalogue.records, text)) << text;
  EXPECT_NE(text.find("scene  1:       0.960"), std::string::npos) << text;
  EXPECT_NE(text.find("scene 10:       0.798"), std::string::npos) << text;
  // Scene 1's ordinary levels: three shots at 0.96 each.
  EXPECT_NE(text.find(fmt::format("  scene  1: {:5.2f}", 3 * (1 / 0.96 - 1))), std::string::npos)
      << text;
}

}  // namespace
}  // namespace levelcheck
