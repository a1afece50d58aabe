#include "tools/playreport/play_report.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
