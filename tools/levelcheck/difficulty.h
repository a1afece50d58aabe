// The difficulty of a level, measured from its own sweep. Two measures:
//
// - The hand (hand_model.h): for every car, the chance that a careful (2 degree) or casual (4
//   degree) hand aiming at the middle of a winning window parks, with the firing moment chosen
//   and not; a level's expected fails add its parts', a fail sending the player back to the
//   part's first car. This is difficulty as a player feels it, and the climb is checked on it.
// - Blind shots: -log2 of the share of all aims and moments tried that park, summed over the
//   cars (one bit: half the shots park). It grows with the count of cars; kept for the tables.
//
// A record per level (`--records DIR`) keeps the figures per shot, so the climb over the
// catalogue can be checked from the per-level runs (CheckClimb says what it asks).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/devtools/level_solver.h"
#include "hand_model.h"

namespace levelcheck {

// A winning shot whose car rests further than this from its slot's heading is flagged.
inline constexpr float kHeadingTolerance = 30;

enum class Hand { kCareful, kCasual };
enum class Moment { kBest, kAny };

struct CarFigure {
  int part = 0;
  int car = 0;
  double share = 0;    // parking shots among those tried
  double bits = 0;     // -log2(share); infinite when nothing parks
  int widest = 0;      // aims in the widest window
  double width = 0;    // the widest window, degrees
  float rest_gap = 0;  // the chosen shot's rest heading against its slot's, degrees
  HandChance careful;
  HandChance casual;

  double Chance(Hand hand, Moment moment) const;
};

struct Difficulty {
  std::vector<CarFigure> cars;
  double figure = 0;    // sum of the cars' bits
  int narrowest = 0;    // the smallest of the cars' widest windows
  float worst_gap = 0;  // the largest rest-heading gap of the chosen shots
  bool finite = false;  // every car parks somewhere
  int truck_part = -1;  // the boss truck's part, -1 without one

  double Fails(Hand hand, Moment moment) const;
};

// The sweep of one car as the hand model reads it.
ParkMap ParkMapOf(const skidlane::StageSolution& stage);

Difficulty Measure(const skidlane::LevelSolution& level);

// One level's figures for the record file and the climb check.
struct Record {
  std::string name;
  double figure = 0;
  int narrowest = 0;
  float worst_gap = 0;
  bool winnable = false;
  int truck_part = -1;
  std::vector<CarFigure> shots;  // part, car, width and the hand's chances

  double Fails(Hand hand, Moment moment) const;
};

Record RecordOf(const std::string& name, const Difficulty& difficulty, bool winnable);
std::string FormatRecord(const Record& record);
std::optional<Record> ParseRecord(const std::string& text);
std::optional<Record> ReadRecord(const std::filesystem::path& file);

// What the climb asks, over the catalogue's scenes of ten (the boss last), all on the casual
// hand at its best moment: scene 1 gentle (every level below kGentleFails expected fails);
// within each scene the boss is the hardest level; the median per-shot chance falls scene by
// scene, from at least kFirstSceneMedian to at most kLastSceneMedian; no shot's widest window
// under kNarrowestShot degrees; each boss's tightest shot is in its truck part.
inline constexpr double kGentleFails = 1;
inline constexpr double kFirstSceneMedian = 0.95;
inline constexpr double kLastSceneMedian = 0.80;
inline constexpr double kNarrowestShot = 4;  // degrees

// Checks the climb; the text is tables with a verdict line. Missing levels are reported and
// fail the check.
bool CheckClimb(const std::vector<std::string>& catalogue, const std::vector<Record>& records,
                std::string& text);

}  // namespace levelcheck
