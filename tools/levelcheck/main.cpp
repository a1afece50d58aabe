// levelcheck: proves that levels can be won. Each level is played headless with the real game
// in a pool of threads (one per core unless --threads says): every part is swept over the aim range
// at several firing moments, the outcomes are tabled, a top-down map with the winning shots is
// drawn, and the chosen shots play the level through to its end.
//
//   levelcheck Level1_3                 one level of the content folder
//   levelcheck --all --maps build/maps  every shipped level, maps written as PNGs
//   levelcheck --file broken.json       a level file played in place of the first level
//   levelcheck --all --maps m --sheet all.png   ... and one contact sheet of every map
//   levelcheck Level2_1 --records r     keeps the level's difficulty figure in r/Level2_1.txt
//   levelcheck --climb r                checks the climb over the catalogue from those records
//   levelcheck --climb r --fails-sheet fails.png   ... and draws the expected fails per level
//
// Every level gets difficulty figures (see difficulty.h): a hand model's win chances and
// expected fails, and the blind-shot bits. With --all over the whole catalogue, or with
// --climb, the hand's figures must climb (CheckClimb in difficulty.h says how).
//
// Exit status: 0 every level can be won (and the difficulty climbs, where checked), 1 some
// level cannot or the climb fails, 2 the command line is wrong, 3 some level is broken.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "canvas.h"
#include "difficulty.h"
#include "fails_sheet.h"
#include "game/devtools/level_solver.h"
#include "game/services/progress/application_model.h"
#include "level_map.h"
#include "level_table.h"
#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "tools/cli/command_line.h"

namespace {

namespace fs = std::filesystem;

struct Job {
  skidlane::LevelSolveRequest request;
  skidlane::LevelSolution solution;
  std::string map_error;
  levelcheck::Difficulty difficulty;
};

// Shipped levels: every template under the content folder's Level/.
std::vector<std::string> ShippedLevels(const fs::path& content) {
  std::vector<std::string> names;
  platform::Resources resources(content);
  for (const std::string& name : resources.List("Level", ".json"))
    names.push_back(name.substr(std::string("Level/").size()));
  return names;
}

// The catalogue's level names, in play order; the progress model needs an engine to read them.
std::vector<std::string> Catalogue(const fs::path& content) {
  platform::Engine engine(platform::EngineDesc{.content_root = content});
  return skidlane::ApplicationModel::LevelNameLst();
}

// One picture of every map, ten to a row in catalogue order, each shrunk to the same height.
platform::Status WriteContactSheet(const fs::path& maps, const std::vector<std::string>& names,
                                   const fs::path& out) {
  constexpr int kColumns = 10, kCellW = 150, kCellH = 620, kLabel = 14, kGap = 6;
  const int rows = static_cast<int>((names.size() + kColumns - 1) / kColumns);
  levelcheck::Canvas sheet(kColumns * (kCellW + kGap) + kGap,
                           rows * (kCellH + kLabel + kGap) + kGap, {0.1f, 0.1f, 0.12f});
  for (std::size_t i = 0; i < names.size(); ++i) {
    const int x = kGap + static_cast<int>(i % kColumns) * (kCellW + kGap);
    const int y = kGap + static_cast<int>(i / kColumns) * (kCellH + kLabel + kGap);
    sheet.Text({static_cast<float>(x), static_cast<float>(y + 2)}, names[i], 1, {1, 1, 1, 1});
    platform::Result<platform::Bitmap> map = platform::LoadPng(maps / (names[i] + ".png"));
    if (!map) continue;
    const float scale = std::min(static_cast<float>(kCellW) / static_cast<float>(map->width),
                                 static_cast<float>(kCellH) / static_cast<float>(map->height));
    const int w = std::max(1, static_cast<int>(static_cast<float>(map->width) * scale));
    const int h = std::max(1, static_cast<int>(static_cast<float>(map->height) * scale));
    sheet.Paste(*map, x + (kCellW - w) / 2, y + kLabel, w, h);
  }
  return platform::WritePng(out, sheet.Image());
}

// The climb over the catalogue, and its picture when `sheet` names a file.
bool ReportClimb(const std::vector<std::string>& catalogue,
                 const std::vector<levelcheck::Record>& records, const std::string& sheet) {
  std::string text;
  const bool ok = levelcheck::CheckClimb(catalogue, records, text);
  std::fputs(text.c_str(), stdout);
  if (!sheet.empty()) {
    platform::Status drawn = levelcheck::WriteFailsSheet(catalogue, records, sheet);
    if (drawn)
      std::printf("levelcheck: expected fails per level in %s\n", sheet.c_str());
    else
      std::printf("levelcheck: fails sheet: %s\n", drawn.error().c_str());
  }
  return ok;
}

// The climb over the catalogue, from the record files of the per-level runs.
int CheckClimbFromRecords(const fs::path& folder, const std::vector<std::string>& catalogue,
                          const std::string& sheet) {
  std::vector<levelcheck::Record> records;
  for (const std::string& name : catalogue) {
    const fs::path file = folder / (name + ".txt");
    if (std::optional<levelcheck::Record> r = levelcheck::ReadRecord(file))
      records.push_back(*r);
    else if (fs::exists(file))
      std::printf("levelcheck: %s is not a record of this levelcheck\n", file.string().c_str());
  }
  return ReportClimb(catalogue, records, sheet) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"levelcheck: plays levels headless and proves they can be won", "levelcheck"};
  cli::AddVersion(app);
  std::vector<std::string> names;
  bool all = false;
  std::string content_dir, file, maps_dir;
  int threads = 0;
  int positions = 121;
  int moments = 4;
  float moment_step = 0.5f;
  bool quiet = false;
  bool with_looks = false;
  std::string records_dir, climb_dir, sheet_file, fails_sheet;
  app.add_option("levels", names, "Level names (Level1_3, BossLevel_1, ...)");
  app.add_flag("--all", all, "Check every level under the content folder's Level/");
  app.add_option("--content", content_dir, "Content folder")->check(CLI::ExistingDirectory);
  app.add_option("--file", file, "Check this level file (played in place of the first level)")
      ->check(CLI::ExistingFile);
  app.add_option("--maps", maps_dir, "Write a top-down PNG map of each level into this folder");
  app.add_option("--threads", threads,
                 "Levels checked at once (default 0: one thread per core, " +
                     std::to_string(std::max(1u, std::thread::hardware_concurrency())) + " here)")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--positions", positions, "Pointer positions from 20 % to 80 % of the width")
      ->check(CLI::Range(3, 1000))
      ->capture_default_str();
  app.add_option("--moments", moments, "Firing moments tried where obstacles move")
      ->check(CLI::Range(1, 20))
      ->capture_default_str();
  app.add_option("--moment-step", moment_step, "Seconds between firing moments")
      ->check(CLI::Range(0.05f, 10.0f))
      ->capture_default_str();
  app.add_flag("--quiet", quiet, "Print the summary lines only");
  app.add_option("--records", records_dir,
                 "Write each level's difficulty figure and rest headings into this folder");
  app.add_option("--climb", climb_dir,
                 "Check the difficulty climb over the catalogue from a --records folder")
      ->check(CLI::ExistingDirectory);
  app.add_option("--sheet", sheet_file, "Write one contact sheet of all maps (needs --maps)");
  app.add_option("--fails-sheet", fails_sheet,
                 "Draw the expected fails per level into this PNG (with --climb, or --all over "
                 "the whole catalogue)");
  app.add_flag("--with-looks", with_looks,
               "Play the levels with their meshes and particles (slower, same outcomes)");
  if (std::optional<int> done = cli::Parse(app, argc, argv)) return *done;

  if (!sheet_file.empty() && maps_dir.empty())
    return cli::UsageError(app, "--sheet draws the maps of --maps; give a --maps folder");
  if (!fails_sheet.empty() && climb_dir.empty() && !all)
    return cli::UsageError(app, "--fails-sheet draws the whole catalogue; give --climb or --all");
  const platform::Result<fs::path> found =
      platform::LocateContentRoot(content_dir, platform::ProgramPath(argv[0]));
  if (!found) {
    std::fprintf(stderr, "levelcheck: %s\n", found.error().c_str());
    return 1;
  }
  const fs::path content = *found;
  const std::vector<std::string> catalogue = Catalogue(content);
  if (!climb_dir.empty()) return CheckClimbFromRecords(climb_dir, catalogue, fails_sheet);
  if (all) {
    for (const std::string& name : ShippedLevels(content))
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  {
    // Catalogue order: the contact sheet and the climb read scene by scene.
    const auto rank = [&](const std::string& n) {
      return std::find(catalogue.begin(), catalogue.end(), n) - catalogue.begin();
    };
    std::stable_sort(names.begin(), names.end(),
                     [&](const std::string& a, const std::string& b) { return rank(a) < rank(b); });
  }
  if (!file.empty() && names.empty()) names.push_back(fs::path(file).stem().string());
  if (names.empty()) return cli::UsageError(app, "name a level, or give --all or --file");
  if (!file.empty() && names.size() > 1)
    return cli::UsageError(app, "--file checks one level; give at most one name with it");

  std::vector<Job> jobs(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    skidlane::LevelSolveRequest& request = jobs[i].request;
    request.level_name = names[i];
    request.level_file = file;
    request.content_root = content;
    request.options.positions = positions;
    request.options.keep_looks = with_looks;
    request.options.timed_waits.clear();
    for (int m = 0; m < moments; ++m)
      request.options.timed_waits.push_back(static_cast<float>(m) * moment_step);
  }

  const auto started = std::chrono::steady_clock::now();
  std::mutex print;
  std::size_t next = 0;
  const auto work = [&] {
    for (;;) {
      std::size_t index;
      {
        std::lock_guard lock(print);
        if (next >= jobs.size()) return;
        // Latest first: the catalogue grows towards its end, so the biggest levels start
        // early and no long one is left running alone at the end.
        index = jobs.size() - 1 - next++;
      }
      Job& job = jobs[index];
      job.solution = skidlane::SolveLevel(job.request);
      if (!maps_dir.empty() && !job.solution.broken) {
        std::error_code ignored;
        fs::create_directories(maps_dir, ignored);
        platform::Status drawn = levelcheck::WriteLevelMap(
            job.request, job.solution, fs::path(maps_dir) / (job.solution.name + ".png"));
        if (!drawn) job.map_error = drawn.error();
      }
      const levelcheck::Difficulty difficulty = levelcheck::Measure(job.solution);
      if (!records_dir.empty() && !job.solution.broken) {
        std::error_code ignored;
        fs::create_directories(records_dir, ignored);
        std::ofstream record(fs::path(records_dir) / (job.solution.name + ".txt"));
        record << levelcheck::FormatRecord(
            levelcheck::RecordOf(job.solution.name, difficulty, job.solution.Winnable()));
        // The chosen shots, for the autoplay to play the level without solving it again.
        if (job.solution.Winnable())
          std::ofstream(fs::path(records_dir) / (job.solution.name + ".plan"))
              << skidlane::FormatPlan(job.solution);
      }
      std::lock_guard lock(print);
      job.difficulty = difficulty;
      if (!quiet) std::fputs(levelcheck::LevelTable(job.solution).c_str(), stdout);
      std::fputs(levelcheck::SummaryLine(job.solution).c_str(), stdout);
      if (!job.solution.broken)
        std::fputs(levelcheck::DifficultyLine(job.solution, difficulty).c_str(), stdout);
      if (!job.map_error.empty()) std::fprintf(stdout, "  map: %s\n", job.map_error.c_str());
      std::fflush(stdout);
    }
  };
  // One solving thread per core: more only add memory (each holds a whole level).
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t workers =
      std::min<std::size_t>(threads > 0 ? static_cast<std::size_t>(threads) : cores, jobs.size());
  std::vector<std::thread> pool;
  for (std::size_t i = 0; i < workers; ++i) pool.emplace_back(work);
  for (std::thread& t : pool) t.join();
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  int shots = 0, broken = 0, lost = 0;
  double game = 0;
  for (const Job& job : jobs) {
    shots += job.solution.shots;
    game += job.solution.game_seconds;
    if (job.solution.broken)
      ++broken;
    else if (!job.solution.Winnable())
      ++lost;
  }
  std::printf(
      "levelcheck: %zu level(s), %d winnable, %d not winnable, %d broken; %d shots in %.1f s "
      "(%.0f shots/s, %.0f s of game time, %zu thread(s))\n",
      jobs.size(), static_cast<int>(jobs.size()) - lost - broken, lost, broken, shots, wall,
      wall > 0 ? shots / wall : 0.0, game, workers);
  constexpr int kBroken = 3;
  int status = broken > 0 ? kBroken : lost > 0 ? 1 : 0;
  if (!sheet_file.empty()) {
    std::vector<std::string> order;
    for (const Job& job : jobs) order.push_back(job.solution.name);
    platform::Status drawn = WriteContactSheet(maps_dir, order, sheet_file);
    if (drawn)
      std::printf("levelcheck: contact sheet of %zu map(s) in %s\n", order.size(),
                  sheet_file.c_str());
    else
      std::printf("levelcheck: contact sheet: %s\n", drawn.error().c_str());
  }
  // Over the whole catalogue the figures must climb.
  const bool whole = std::all_of(catalogue.begin(), catalogue.end(), [&](const std::string& n) {
    return std::any_of(jobs.begin(), jobs.end(),
                       [&](const Job& job) { return job.solution.name == n; });
  });
  if (whole) {
    std::vector<levelcheck::Record> records;
    for (const Job& job : jobs)
      records.push_back(
          levelcheck::RecordOf(job.solution.name, job.difficulty, job.solution.Winnable()));
    if (!ReportClimb(catalogue, records, fails_sheet) && status == 0) status = 1;
  } else if (!fails_sheet.empty()) {
    std::printf("levelcheck: no fails sheet: it needs the whole catalogue (--all) or --climb\n");
  }
  return status;
}
