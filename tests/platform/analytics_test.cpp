/*
 * Checks two destinations for analytics events: a file holding one JSON object per line, and an
 * in-memory list. The file tests log through the sink, read the file back as text and parse it
 * line by line, so they judge the written bytes rather than the sink's own state. A clock
 * returning a constant goes in through the constructor, which lets a timestamp be compared as an
 * exact string. Both sinks must keep an event without attributes distinct from one with an empty
 * map.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/analytics/jsonl_analytics.h"
#include "platform/analytics/recording_analytics.h"
#include "platform/core/log.h"
#include "platform/temp_dir.h"

namespace platform {
namespace {

using Json = nlohmann::json;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

// Json::parse throws on a malformed or blank line, so a half-written record fails the test; the
// newline after the last record adds no extra entry.
std::vector<Json> ParseLines(const std::string& text) {
  std::vector<Json> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
  return lines;
}

// 2026-12-23T14:00:00.250Z
std::chrono::system_clock::time_point FixedTime() {
  return std::chrono::system_clock::time_point(std::chrono::milliseconds(1798034400250));
}

TEST(JsonlAnalytics, EachEventIsOneFlushedLineWithTypedValues) {
  TempDir dir;
  const auto file = dir.path() / JsonlAnalytics::kFileName;
  JsonlAnalytics analytics(file, FixedTime);
  ASSERT_TRUE(analytics.is_open()) << analytics.error();

  analytics.LogEvent("game_finish", Attributes{{"result", "fail"},
                                               {"stage", "1"},
                                               {"part", 0},
                                               {"big", std::numeric_limits<std::int32_t>::min()},
                                               {"time", 12.5},
                                               {"whole", 3.0}});
  analytics.LogEvent("game_chest_page_show");
  analytics.LogEvent("empty_map", Attributes{});
  analytics.LogEvent("odd", Attributes{{"nan", std::nan("")},
                                       {"inf", -std::numeric_limits<double>::infinity()},
                                       {"bytes", std::string("bad \xff utf-8")}});

  // Read while the sink is still open: every line must already be on disk.
  const std::vector<Json> lines = ParseLines(ReadFile(file));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["time"], "2026-12-23T14:00:00.250Z");
  EXPECT_EQ(lines[0]["name"], "game_finish");
  const Json& attributes = lines[0]["attributes"];
  EXPECT_EQ(attributes, Json::parse(R"({"result":{"text":"fail"},"stage":{"text":"1"},
      "part":{"int":0},"big":{"int":-2147483648},"time":{"double":12.5},"whole":{"double":3.0}})"));
  // Json compares 3 and 3.0 as equal, so the comparison above would accept an integer here; the
  // type checks tell the two apart.
  EXPECT_TRUE(attributes["whole"]["double"].is_number_float());
  EXPECT_TRUE(attributes["part"]["int"].is_number_integer());

  EXPECT_TRUE(lines[1]["attributes"].is_null());
  EXPECT_EQ(lines[2]["attributes"], Json::object());
  // JSON has no literal for NaN or infinity, so they arrive as strings under the same "double"
  // key.
  EXPECT_EQ(lines[3]["attributes"]["nan"]["double"], "NaN");
  EXPECT_EQ(lines[3]["attributes"]["inf"]["double"], "-Infinity");
  // The lone 0xFF byte is not valid UTF-8 and comes back as U+FFFD, whose encoding is EF BF BD.
  EXPECT_EQ(lines[3]["attributes"]["bytes"]["text"], "bad \xEF\xBF\xBD utf-8");
}

TEST(JsonlAnalytics, AppendsToWhatEarlierRunsWrote) {
  TempDir dir;
  const auto file = dir.path() / JsonlAnalytics::kFileName;
  WriteFile(file, "{\"name\":\"earlier\"}\n");
  { JsonlAnalytics(file, FixedTime).LogEvent("later"); }
  // The sink was a temporary, destroyed at the end of its statement, so this read comes after its
  // whole lifetime.
  const std::vector<Json> lines = ParseLines(ReadFile(file));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["name"], "earlier");
  EXPECT_EQ(lines[1]["name"], "later");
}

TEST(JsonlAnalytics, UnopenableFileDropsEventsWithoutFailing) {
  TempDir dir;
  WriteFile(dir.path() / "plain-file", "x");
  // A path below a regular file cannot be opened, so the constructor has to fail here.
  JsonlAnalytics analytics(dir.path() / "plain-file" / JsonlAnalytics::kFileName);
  EXPECT_FALSE(analytics.is_open());
  EXPECT_THAT(analytics.error(), ::testing::HasSubstr("plain-file"));
  analytics.LogEvent("game_start", Attributes{{"stage", "1"}});
  EXPECT_EQ(ReadFile(dir.path() / "plain-file"), "x");
}

TEST(RecordingAnalytics, KeepsNoAttributesApartFromAnEmptyMap) {
  RecordingAnalytics analytics;
  analytics.LogEvent("game_garage_page_show");
  analytics.LogEvent("obtain_coin", Attributes{{"product_type", "game"}, {"coin_num", 150}});
  analytics.LogEvent("empty", Attributes{});
  ASSERT_EQ(analytics.events().size(), 3u);
  EXPECT_FALSE(analytics.events()[0].attributes.has_value());
  EXPECT_EQ(analytics.events()[1].attributes->at("coin_num"), AttributeValue(std::int32_t{150}));
  EXPECT_EQ(analytics.events()[1].attributes->at("product_type"), AttributeValue("game"));
  EXPECT_TRUE(analytics.events()[2].attributes.has_value());
}

}  // namespace
}  // namespace platform
