// skidlane_playreport: where players give up, from the game's analytics files.
//   skidlane_playreport ~/.local/share/skidlane/analytics.jsonl --png report.png
//   skidlane_playreport players/*.jsonl --png report.png --csv report.csv   # one file a player
// Prints a table per level (players who reached it, attempts, wins, fails, retries, coins
// earned and spent, the running balance, seconds per attempt), draws the same as charts
// (--png) and writes it for a spreadsheet (--csv).
#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tools/cli/command_line.h"
#include "tools/playreport/play_report.h"
#include "tools/playreport/report_chart.h"

int main(int argc, char** argv) {
  CLI::App app{"Skidlane play report: levels reached, fails, retries and coins per level",
               "skidlane_playreport"};
  cli::AddVersion(app);
  std::vector<std::string> files;
  std::string png, csv;
  app.add_option("files", files, "analytics.jsonl files, one per player or run")
      ->required()
      ->check(CLI::ExistingFile);
  app.add_option("--png", png, "Draw the charts into this PNG");
  app.add_option("--csv", csv, "Write the table per level into this CSV file");
  if (std::optional<int> done = cli::Parse(app, argc, argv)) return *done;

  playreport::PlayReport report;
  for (const std::string& file : files) {
    if (platform::Status read = report.AddFile(file); !read) {
      std::fprintf(stderr, "skidlane_playreport: %s\n", read.error().c_str());
      return 1;
    }
  }
  for (const std::string& warning : report.Warnings())
    std::fprintf(stderr, "skidlane_playreport: skipped %s\n", warning.c_str());
  if (report.SkippedLines() > static_cast<int>(report.Warnings().size()))
    std::fprintf(stderr, "skidlane_playreport: skipped %d lines in all\n", report.SkippedLines());
  const std::vector<playreport::LevelFigures> levels = report.Levels();
  if (levels.empty()) {
    std::fprintf(stderr, "skidlane_playreport: no level was started in the files read\n");
    return 1;
  }
  std::fputs(playreport::FormatTable(levels, report.Players()).c_str(), stdout);
  if (!png.empty()) {
    if (platform::Status drawn = playreport::DrawReport(levels, report.Players(), png); !drawn) {
      std::fprintf(stderr, "skidlane_playreport: %s\n", drawn.error().c_str());
      return 1;
    }
    std::printf("skidlane_playreport: wrote %s\n", png.c_str());
  }
  if (!csv.empty()) {
    std::ofstream out(csv, std::ios::binary);
    out << playreport::FormatCsv(levels);
    out.close();
    if (!out) {
      std::fprintf(stderr, "skidlane_playreport: %s: cannot write\n", csv.c_str());
      return 1;
    }
    std::printf("skidlane_playreport: wrote %s\n", csv.c_str());
  }
  return 0;
}
