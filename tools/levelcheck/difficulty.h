// The difficulty of a level, measured from its own sweep: for every car, the share of the aims
// and firing moments tried that park, and the widest run of neighbouring aims that does. A
// car's difficulty is -log2 of its share (one bit: half the shots park); the level's figure is
// the sum over its cars, -log2 of the chance that blind shots win the whole level.
//
// A record per level (`--records DIR`) keeps the figure and the rest headings, so the climb
// over the catalogue can be checked from the per-level runs: within each scene the boss level
// is the hardest, and each scene's median is above the scene before.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/devtools/level_solver.h"

namespace levelcheck {

// A winning shot whose car rests further than this from its slot's heading is flagged.
inline constexpr float kHeadingTolerance = 30;

struct CarFigure {
  double share = 0;    // parking shots among those tried
  double bits = 0;     // -log2(share); infinite when nothing parks
  int widest = 0;      // aims in the widest window
  float rest_gap = 0;  // the chosen shot's rest heading against its slot's, degrees
};

struct Difficulty {
  std::vector<CarFigure> cars;
  double figure = 0;    // sum of the cars' bits
  int narrowest = 0;    // the smallest of the cars' widest windows
  float worst_gap = 0;  // the largest rest-heading gap of the chosen shots
  bool finite = false;  // every car parks somewhere
};

Difficulty Measure(const skidlane::LevelSolution& level);

// One line per level for the record file and the climb check.
struct Record {
  std::string name;
  double figure = 0;
  int narrowest = 0;
  float worst_gap = 0;
  bool winnable = false;
};

std::string FormatRecord(const Record& record);
std::optional<Record> ReadRecord(const std::filesystem::path& file);

// Checks the climb over the catalogue's scenes of ten; the text is a table with a verdict line.
// Missing levels are reported and fail the check.
bool CheckClimb(const std::vector<std::string>& catalogue, const std::vector<Record>& records,
                std::string& text);

}  // namespace levelcheck
