// Reads analytics.jsonl files (one per player or run) into per-level figures: how many
// players reached each level, attempts, wins, fails, retries, time played and the coins
// earned and spent while a level was the current one.
//
//   PlayReport report;
//   Status read = report.AddFile("analytics.jsonl");   // bad lines are counted, not fatal
//   for (const LevelFigures& level : report.Levels()) ...
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"

namespace playreport {

struct LevelFigures {
  int stage = 0;       // one-based, as the events report it
  int players = 0;     // files in which the level was started at least once
  int attempts = 0;    // "game_start" events
  int wins = 0;        // "game_finish" with "result" "success"
  int fails = 0;       // "game_finish" with "result" "fail"
  int retries = 0;     // attempts after a player's first at this level
  double seconds = 0;  // sum of "time" over finished attempts
  long long coins_earned = 0;
  long long coins_spent = 0;
};

class PlayReport {
 public:
  // Adds one player's file. Errors: the file cannot be read. Lines that are not events of
  // the game's vocabulary are skipped and counted in SkippedLines().
  platform::Status AddFile(const std::filesystem::path& file);
  // The same from text, `source` naming it in warnings.
  void AddText(std::string_view text, std::string_view source);

  // Every level some player started, by stage, from the first.
  std::vector<LevelFigures> Levels() const;
  int Players() const { return players_; }
  int SkippedLines() const { return skipped_; }
  // The first few skipped lines, "file:line: why".
  const std::vector<std::string>& Warnings() const { return warnings_; }
  // Coins earned before any level started (nothing in the game pays then; kept for honesty).
  long long CoinsOutsideLevels() const { return coins_outside_; }

 private:
  void Skip(std::string_view source, int line, const std::string& why);

  std::map<int, LevelFigures> levels_;
  int players_ = 0;
  int skipped_ = 0;
  long long coins_outside_ = 0;
  std::vector<std::string> warnings_;
};

// The table printed to the terminal: one row per level and a total.
std::string FormatTable(const std::vector<LevelFigures>& levels, int players);
// The same rows as CSV for a spreadsheet: a header line, one line per level, no total.
std::string FormatCsv(const std::vector<LevelFigures>& levels);

}  // namespace playreport
