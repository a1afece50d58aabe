#include "tools/playreport/play_report.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "platform/render/bitmap.h"
#include "tools/playreport/report_chart.h"

namespace {

using playreport::LevelFigures;
using playreport::PlayReport;

std::string Start(int stage) {
  return R"({"name":"game_start","attributes":{"stage":{"text":")" + std::to_string(stage) +
         R"("}}})" + "\n";
}
std::string Finish(int stage, bool won, double seconds) {
  return R"({"name":"game_finish","attributes":{"result":{"text":")" +
         std::string(won ? "success" : "fail") + R"("},"stage":{"text":")" + std::to_string(stage) +
         R"("},"part":{"int":0},"time":{"double":)" + std::to_string(seconds) + "}}}\n";
}
std::string Coins(const char* name, int coins) {
  return std::string(R"({"name":")") + name + R"(","attributes":{"coin_num":{"int":)" +
         std::to_string(coins) + R"(},"product_type":{"text":"game"}}})" + "\n";
}

TEST(PlayReport, CountsPlayersAttemptsFailsRetriesAndCoinsPerLevel) {
  PlayReport report;
  // The first player wins level 1, fails level 2 twice, wins it, buys a car and stops.
  report.AddText(Start(1) + Finish(1, true, 3) + Coins("obtain_coin", 100) + Start(2) +
                     Finish(2, false, 2) + Start(2) + Finish(2, false, 4) + Start(2) +
                     Finish(2, true, 6) + Coins("obtain_coin", 50) +
                     R"({"name":"game_garage_page_show","attributes":null})" + "\n" +
                     Coins("consume_coin", 120),
                 "first");
  // The second gives up after failing level 1.
  report.AddText(Start(1) + Finish(1, false, 5), "second");
  ASSERT_EQ(report.Players(), 2);
  const std::vector<LevelFigures> levels = report.Levels();
  ASSERT_EQ(levels.size(), 2u);
  const LevelFigures& one = levels[0];
  EXPECT_EQ(one.stage, 1);
  EXPECT_EQ(one.players, 2);
  EXPECT_EQ(one.attempts, 2);
  EXPECT_EQ(one.wins, 1);
  EXPECT_EQ(one.fails, 1);
  EXPECT_EQ(one.retries, 0);
  EXPECT_EQ(one.coins_earned, 100);
  EXPECT_DOUBLE_EQ(one.seconds, 8);
  const LevelFigures& two = levels[1];
  EXPECT_EQ(two.players, 1);
  EXPECT_EQ(two.attempts, 3);
  EXPECT_EQ(two.fails, 2);
  EXPECT_EQ(two.retries, 2);
  EXPECT_EQ(two.coins_earned, 50);
  EXPECT_EQ(two.coins_spent, 120);
  EXPECT_EQ(report.SkippedLines(), 0);

  const std::string table = playreport::FormatTable(levels, report.Players());
  EXPECT_NE(table.find("    2        1        3      1      2        2         50        120"),
            std::string::npos)
      << table;
}

TEST(PlayReport, BadLinesAreSkippedAndNamedAndCoinsBeforeAnyLevelStandApart) {
  PlayReport report;
  report.AddText(Coins("obtain_coin", 30) + "not json\n\n" +
                     R"({"name":"game_start","attributes":{"stage":{"int":1}}})" + "\n" +
                     R"({"name":"game_start","attributes":{"stage":{"text":"0"}}})" + "\n" +
                     R"({"attributes":{}})" + "\n" + Coins("consume_coin", -5) + Start(3),
                 "run.jsonl");
  EXPECT_EQ(report.CoinsOutsideLevels(), 30);
  EXPECT_EQ(report.SkippedLines(), 5);
  ASSERT_EQ(report.Warnings().size(), 5u);
  EXPECT_EQ(report.Warnings()[0], "run.jsonl:2: not a JSON object");
  EXPECT_EQ(report.Warnings()[1], "run.jsonl:4: game_start without a numeric \"stage\"");
  EXPECT_EQ(report.Warnings()[3], "run.jsonl:6: no event name");
  ASSERT_EQ(report.Levels().size(), 1u);
  EXPECT_EQ(report.Levels()[0].stage, 3);
  EXPECT_FALSE(report.AddFile("/nonexistent/analytics.jsonl"));
}

// Two players over three levels; nobody spends unless `spend`.
std::vector<LevelFigures> TwoPlayers(bool spend) {
  PlayReport report;
  report.AddText(Start(1) + Finish(1, true, 3) + Coins("obtain_coin", 250) + Start(2) +
                     Finish(2, false, 2) + Start(2) + Finish(2, true, 4) +
                     Coins("obtain_coin", 120) + (spend ? Coins("consume_coin", 300) : "") +
                     Start(3),
                 "first");
  report.AddText(Start(1) + Finish(1, false, 5), "second");
  return report.Levels();
}

TEST(ReportChart, EachPanelHasTitlesOneScaleAndAKeyOnlyForSeriesWithData) {
  for (const bool spend : {false, true}) {
    SCOPED_TRACE(spend ? "coins spent" : "nothing spent");
    const playreport::ReportChart chart = playreport::PlanReport(TwoPlayers(spend), 2);
    EXPECT_EQ(chart.title, "Play report: 2 players, levels 1 to 3");
    EXPECT_EQ(chart.stages, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(chart.level_axis.empty());
    ASSERT_EQ(chart.panels.size(), 4u);
    for (const playreport::ChartPanel& panel : chart.panels) {
      SCOPED_TRACE(panel.title);
      EXPECT_FALSE(panel.title.empty());
      EXPECT_FALSE(panel.value_axis.empty());
      EXPECT_EQ(panel.legend, panel.series.size() > 1);
      for (const playreport::ChartSeries& series : panel.series) {
        EXPECT_EQ(series.values.size(), chart.stages.size());
        EXPECT_TRUE(std::any_of(series.values.begin(), series.values.end(),
                                [](double v) { return v != 0; }))
            << series.label << " has no data but is drawn";
        for (double v : series.values) {
          EXPECT_GE(v, panel.min) << series.label;
          EXPECT_LE(v, panel.max) << series.label;
        }
      }
      // Whole steps from the bottom of the scale to its top, zero on a grid line.
      const double steps = (panel.max - panel.min) / panel.step;
      EXPECT_NEAR(steps, std::round(steps), 1e-9);
      EXPECT_NEAR(panel.min / panel.step, std::round(panel.min / panel.step), 1e-9);
    }
    const playreport::ChartPanel& coins = chart.panels[2];
    ASSERT_EQ(coins.series.size(), spend ? 2u : 1u);
    EXPECT_EQ(coins.series[0].values, (std::vector<double>{250, 120, 0}));
    if (spend) {
      EXPECT_EQ(coins.series[1].values, (std::vector<double>{0, -300, 0}));
    }
    // The running balance keeps a scale of its own in a panel of its own.
    const playreport::ChartPanel& held = chart.panels[3];
    ASSERT_EQ(held.series.size(), 1u);
    EXPECT_EQ(held.series[0].values,
              spend ? (std::vector<double>{250, 70, 70}) : (std::vector<double>{250, 370, 370}));
    EXPECT_TRUE(held.note.empty());
  }
}

TEST(ReportChart, DrawsAPictureWithLettersInItsTitleLine) {
  const std::filesystem::path png = std::filesystem::temp_directory_path() /
                                    ("skidlane_report_" + std::to_string(getpid()) + ".png");
  ASSERT_TRUE(playreport::DrawReport(TwoPlayers(true), 2, png));
  platform::Result<platform::Bitmap> picture = platform::LoadPng(png);
  std::filesystem::remove(png);
  ASSERT_TRUE(picture) << picture.error();
  EXPECT_EQ(picture->width, 1600);
  // The title's band holds dark ink, anti-aliased: grey levels between paper and ink.
  int ink = 0, edge = 0;
  for (int y = 20; y < 70; ++y)
    for (int x = 150; x < 800; ++x) {
      const float r = picture->At(x, y).r;
      ink += r < 0.3f;
      edge += r > 0.35f && r < 0.85f;
    }
  EXPECT_GT(ink, 1000);
  EXPECT_GT(edge, 200);
  EXPECT_FALSE(playreport::DrawReport({}, 0, png));
}

TEST(PlayReport, CsvHasAHeaderAndOneRowPerLevelWithTheRunningBalance) {
  const std::string csv = playreport::FormatCsv(TwoPlayers(true));
  EXPECT_EQ(csv,
            "level,players,attempts,wins,fails,retries,coins_earned,coins_spent,coins_held,"
            "seconds_per_attempt\n"
            "1,2,2,1,1,0,250,0,250,4.00\n"
            "2,1,2,1,1,1,120,300,70,3.00\n"
            "3,1,1,0,0,0,0,0,70,0.00\n");
}

}  // namespace
