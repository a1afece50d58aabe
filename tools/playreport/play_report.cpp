#include "tools/playreport/play_report.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace playreport {
namespace {

constexpr std::size_t kWarningsKept = 10;

using nlohmann::json;

// An attribute as the analytics file writes it: {"text": ...}, {"int": ...} or {"double": ...}.
const json* Attribute(const json& event, const char* name, const char* kind) {
  const auto attributes = event.find("attributes");
  if (attributes == event.end() || !attributes->is_object()) return nullptr;
  const auto value = attributes->find(name);
  if (value == attributes->end() || !value->is_object()) return nullptr;
  const auto typed = value->find(kind);
  return typed == value->end() ? nullptr : &*typed;
}

bool StageOf(const json& event, int& stage) {
  const json* text = Attribute(event, "stage", "text");
  if (!text || !text->is_string()) return false;
  const std::string& s = text->get_ref<const std::string&>();
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), stage);
  return error == std::errc() && end == s.data() + s.size() && stage >= 1;
}

bool CoinsOf(const json& event, long long& coins) {
  const json* value = Attribute(event, "coin_num", "int");
  if (!value || !value->is_number_integer()) return false;
  coins = value->get<long long>();
  return coins >= 0;
}

}  // namespace

void PlayReport::Skip(std::string_view source, int line, const std::string& why) {
  ++skipped_;
  if (warnings_.size() < kWarningsKept)
    warnings_.push_back(std::string(source) + ":" + std::to_string(line) + ": " + why);
}

platform::Status PlayReport::AddFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return platform::Error{"cannot read " + file.string()};
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return platform::Error{"cannot read " + file.string()};
  AddText(text.str(), file.string());
  return {};
}

void PlayReport::AddText(std::string_view text, std::string_view source) {
  ++players_;
  std::set<int> reached;
  int current = 0;  // the level being played, or just played: coins belong to it
  int line_number = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++line_number;
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
    const json event = json::parse(line, nullptr, false);
    if (event.is_discarded() || !event.is_object()) {
      Skip(source, line_number, "not a JSON object");
      continue;
    }
    const auto name_at = event.find("name");
    if (name_at == event.end() || !name_at->is_string()) {
      Skip(source, line_number, "no event name");
      continue;
    }
    const std::string& name = name_at->get_ref<const std::string&>();
    if (name == "game_start") {
      int stage = 0;
      if (!StageOf(event, stage)) {
        Skip(source, line_number, "game_start without a numeric \"stage\"");
        continue;
      }
      LevelFigures& level = levels_[stage];
      level.stage = stage;
      ++level.attempts;
      if (reached.insert(stage).second)
        ++level.players;
      else
        ++level.retries;
      current = stage;
    } else if (name == "game_finish") {
      int stage = 0;
      const json* result = Attribute(event, "result", "text");
      if (!StageOf(event, stage) || !result || !result->is_string()) {
        Skip(source, line_number, "game_finish without \"stage\" and \"result\"");
        continue;
      }
      LevelFigures& level = levels_[stage];
      level.stage = stage;
      if (*result == "success")
        ++level.wins;
      else
        ++level.fails;
      if (const json* time = Attribute(event, "time", "double"); time && time->is_number())
        level.seconds += time->get<double>();
      current = stage;
    } else if (name == "obtain_coin" || name == "consume_coin") {
      long long coins = 0;
      if (!CoinsOf(event, coins)) {
        Skip(source, line_number, name + " without a \"coin_num\" of 0 or more");
        continue;
      }
      if (current == 0) {
        coins_outside_ += name == "obtain_coin" ? coins : -coins;
        continue;
      }
      LevelFigures& level = levels_[current];
      (name == "obtain_coin" ? level.coins_earned : level.coins_spent) += coins;
    }
    // Page views and clicks carry no level figures.
  }
}

std::vector<LevelFigures> PlayReport::Levels() const {
  std::vector<LevelFigures> levels;
  for (const auto& [stage, figures] : levels_) levels.push_back(figures);
  return levels;
}

std::string FormatTable(const std::vector<LevelFigures>& levels, int players) {
  std::string out;
  char row[200];
  std::snprintf(row, sizeof row, "%5s %8s %8s %6s %6s %8s %10s %10s %10s %9s\n", "level", "players",
                "attempts", "wins", "fails", "retries", "earned", "spent", "balance", "s/attempt");
  out += row;
  LevelFigures total;
  long long balance = 0;
  for (const LevelFigures& level : levels) {
    balance += level.coins_earned - level.coins_spent;
    const int finished = level.wins + level.fails;
    std::snprintf(row, sizeof row, "%5d %8d %8d %6d %6d %8d %10lld %10lld %10lld %9.1f\n",
                  level.stage, level.players, level.attempts, level.wins, level.fails,
                  level.retries, level.coins_earned, level.coins_spent, balance,
                  finished > 0 ? level.seconds / finished : 0.0);
    out += row;
    total.attempts += level.attempts;
    total.wins += level.wins;
    total.fails += level.fails;
    total.retries += level.retries;
    total.coins_earned += level.coins_earned;
    total.coins_spent += level.coins_spent;
    total.seconds += level.seconds;
  }
  const int finished = total.wins + total.fails;
  std::snprintf(row, sizeof row, "%5s %8d %8d %6d %6d %8d %10lld %10lld %10lld %9.1f\n", "all",
                players, total.attempts, total.wins, total.fails, total.retries, total.coins_earned,
                total.coins_spent, balance, finished > 0 ? total.seconds / finished : 0.0);
  out += row;
  return out;
}

std::string FormatCsv(const std::vector<LevelFigures>& levels) {
  std::string out =
      "level,players,attempts,wins,fails,retries,coins_earned,coins_spent,coins_held,"
      "seconds_per_attempt\n";
  char row[200];
  long long balance = 0;
  for (const LevelFigures& level : levels) {
    balance += level.coins_earned - level.coins_spent;
    const int finished = level.wins + level.fails;
    std::snprintf(row, sizeof row, "%d,%d,%d,%d,%d,%d,%lld,%lld,%lld,%.2f\n", level.stage,
                  level.players, level.attempts, level.wins, level.fails, level.retries,
                  level.coins_earned, level.coins_spent, balance,
                  finished > 0 ? level.seconds / finished : 0.0);
    out += row;
  }
  return out;
}

}  // namespace playreport
