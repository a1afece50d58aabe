// skidlane_playreport: where players give up, from the game's analytics files.
//   skidlane_playreport ~/.local/share/skidlane/analytics.jsonl --png report.png
//   skidlane_playreport players/*.jsonl --png report.png      # one file per player
// Prints a table per level (players who reached it, attempts, wins, fails, retries, coins
// earned and spent, the running balance, seconds per attempt) and draws the same as a PNG.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/playreport/play_report.h"
#include "tools/playreport/report_chart.h"

int main(int argc, char** argv) {
  CLI::App app{"Skidlane play report: levels reached, fails, retries and coins per level"};
  std::vector<std::string> files;
  std::string png;
  app.add_option("files", files, "analytics.jsonl files, one per player or run")
      ->required()
      ->check(CLI::ExistingFile);
  app.add_option("--png", png, "Draw the charts into this PNG");
  CLI11_PARSE(app, argc, argv);

  playreport::PlayReport report;
  for (const std::string& file : files) {
    if (platform::Status read = report.AddFile(file); !read) {
      std::fprintf(stderr, "playreport: %s\n", read.error().c_str());
      return 2;
    }
  }
  for (const std::string& warning : report.Warnings())
    std::fprintf(stderr, "playreport: skipped %s\n", warning.c_str());
  if (report.SkippedLines() > static_cast<int>(report.Warnings().size()))
    std::fprintf(stderr, "playreport: skipped %d lines in all\n", report.SkippedLines());
  const std::vector<playreport::LevelFigures> levels = report.Levels();
  if (levels.empty()) {
    std::fprintf(stderr, "playreport: no level was started in the files read\n");
    return 1;
  }
  std::fputs(playreport::FormatTable(levels, report.Players()).c_str(), stdout);
  if (!png.empty()) {
    if (platform::Status drawn = playreport::DrawReport(levels, report.Players(), png); !drawn) {
      std::fprintf(stderr, "playreport: %s\n", drawn.error().c_str());
      return 1;
    }
    std::printf("playreport: wrote %s\n", png.c_str());
  }
  return 0;
}
