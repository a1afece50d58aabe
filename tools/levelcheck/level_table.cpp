/*
 * Turns a solved level into text and leaves the printing to the caller. The long report walks the
 * stages in order and writes for each the outcome strip, the misses, the leading windows, the
 * chosen shot and the hand's chances, which it works out afresh from the stage's sweep. The
 * difficulty lines take figures already measured, and the summary reads the solution alone. A
 * broken level yields just its error in the report and the summary, before any stage is read.
 */
#include "level_table.h"

#include <fmt/format.h>

#include <cmath>
#include <map>

namespace levelcheck {

using skidlane::AimWindow;
using skidlane::LevelSolution;
using skidlane::ShotEnd;
using skidlane::ShotOutcome;
using skidlane::StageSolution;

// Exactly one character per shot keeps a strip's columns in step with the aims. Slots past 9 share
// the digit 9, so slot 12 prints as 9. The hit kind is looked up last, for shots that neither
// parked nor ran out unfinished.
char OutcomeMark(const ShotOutcome& outcome) {
  if (outcome.end == ShotEnd::kParked) return static_cast<char>('0' + std::min(outcome.slot, 9));
  if (outcome.end == ShotEnd::kUnfinished) return '?';
  static const std::map<std::string, char> marks = {
      {"Border", '.'},  {"Obstacle", 'o'}, {"Car", 'c'},         {"Train", 't'},
      {"LaneCar", 'l'}, {"Block", 'b'},    {"CirclingCar", 'r'}, {"Pedestrian", 'p'}};
  auto found = marks.find(outcome.hit_kind);
  return found == marks.end() ? 'x' : found->second;
}

namespace {

// Spreads the aims evenly from -45 to +45 degrees: with 121 positions a step is 0.75, so aim 60 is
// 0 degrees. A single position has no step to divide by and counts as straight ahead.
float AngleOf(const StageSolution& stage, int aim) {
  return stage.positions > 1
             ? -45.0f + 90.0f * static_cast<float>(aim) / static_cast<float>(stage.positions - 1)
             : 0;
}

std::string Describe(const StageSolution& stage, const AimWindow& w) {
  return fmt::format("slot {} at {:+.1f}..{:+.1f} deg, {} aims, wait {:.1f} s", w.slot,
                     AngleOf(stage, w.first), AngleOf(stage, w.last), w.Width(),
                     stage.waits[w.moment]);
}

}  // namespace

std::string LevelTable(const LevelSolution& level) {
  std::string out = fmt::format("== {} ==\n", level.name);
  if (level.broken) return out + "  broken: " + level.error + "\n";
  for (const StageSolution& stage : level.stages) {
    // A part with several slots names its car, counted from 1. The bounds check covers a part
    // missing from part_slots, which then shows 0 slots and no car.
    const bool two =
        stage.part < static_cast<int>(level.part_slots.size()) && level.part_slots[stage.part] > 1;
    out += fmt::format(
        "  part {}{}: {} slot(s), {} moment(s) x {} aims, {} parked{}\n", stage.part,
        two ? fmt::format(" car {}", stage.car + 1) : "",
        stage.part < static_cast<int>(level.part_slots.size()) ? level.part_slots[stage.part] : 0,
        stage.waits.size(), stage.positions, stage.Parked(),
        stage.timed ? " (moving obstacles)" : "");
    if (!stage.note.empty()) out += "    note: " + stage.note + "\n";
    // The strip needs the full grid, say 4 moments x 121 aims = 484 outcomes; with a partial
    // sweep, reading by moment and aim could run past the end.
    if (stage.outcomes.size() == stage.waits.size() * static_cast<std::size_t>(stage.positions)) {
      // "-45" starts over the strip's first column, after the ten characters of the wait. Below 9
      // positions the padding would go negative and turn into a huge string length, hence the max.
      out += "    aim   -45" + std::string(std::max(0, stage.positions - 9), ' ') + "+45\n";
      for (std::size_t m = 0; m < stage.waits.size(); ++m) {
        std::string strip;
        for (int aim = 0; aim < stage.positions; ++aim)
          strip += OutcomeMark(stage.At(static_cast<int>(m), aim));
        out += fmt::format("    {:4.1f}s {}\n", stage.waits[m], strip);
      }
    }
    // The map sorts the kinds by name, so equal sweeps list their misses in the same order.
    std::map<std::string, int> failures;
    for (const ShotOutcome& o : stage.outcomes)
      if (o.end != ShotEnd::kParked)
        ++failures[o.end == ShotEnd::kFailed ? o.hit_kind : "unfinished"];
    if (!failures.empty()) {
      std::string list;
      for (const auto& [kind, count] : failures)
        list += fmt::format("{}{} {}", list.empty() ? "" : ", ", kind, count);
      out += "    missed: " + list + "\n";
    }
    const int shown = std::min<int>(3, static_cast<int>(stage.windows.size()));
    for (int i = 0; i < shown; ++i)
      out += "    window: " + Describe(stage, stage.windows[i]) + "\n";
    if (stage.chosen) {
      out += fmt::format("    chosen: {:+.2f} deg (x = {:.0f} px), wait {:.1f} s -> slot {}\n",
                         stage.chosen->angle, stage.chosen->pointer_x, stage.chosen->wait,
                         stage.chosen_slot);
      // The chosen shot's moment and aim must index a swept outcome; the headings are printed only
      // if that outcome parked.
      const ShotOutcome& shot = stage.At(stage.chosen->moment, stage.chosen->aim);
      if (shot.end == ShotEnd::kParked)
        out +=
            fmt::format("    rest: car heading {:+.0f} deg, slot {:+.0f} deg, {:.0f} deg apart{}\n",
                        shot.rest_heading, shot.slot_heading, skidlane::RestHeadingGap(shot),
                        skidlane::RestHeadingGap(shot) > kHeadingTolerance ? " ACROSS" : "");
    }
    {
      // A window's width counts aims, so the step turns it into degrees: 26 aims at 0.75 make
      // 19.5. Without a window the width is 0, as front() must not be called on an empty list.
      const ParkMap map = ParkMapOf(stage);
      const HandChance careful = HandModel(map, kCarefulSigma);
      const HandChance casual = HandModel(map, kCasualSigma);
      out += fmt::format(
          "    hand: casual {:.3f} (moment not chosen {:.3f}), careful {:.3f} ({:.3f}); widest "
          "{:.1f} deg\n",
          casual.best, casual.any, careful.best, careful.any,
          (stage.windows.empty() ? 0 : stage.windows.front().Width()) * std::abs(map.step));
    }
    out += stage.winnable ? "    winnable\n" : "    NOT WINNABLE with a margin\n";
  }
  out +=
      "  legend: digit = parked in that slot, . border, o obstacle, c car, l lane car, b block, r "
      "circling car,"
      " t train, p pedestrian, ? unfinished\n";
  return out;
}

std::string DifficultyLine(const LevelSolution& level, const Difficulty& d) {
  std::string bits, chances;
  for (const CarFigure& car : d.cars) {
    bits += fmt::format("{}{:.1f}", bits.empty() ? "" : "+", car.bits);
    chances +=
        fmt::format("{}{:.2f}/{:.2f}", chances.empty() ? "" : " ", car.casual.best, car.casual.any);
  }
  // The placeholders are filled in order, so the name is passed twice, once for each line of
  // output.
  return fmt::format(
      "  {}: difficulty {:.1f} bits ({}), narrowest window {} aims, rest heading "
      "within {:.0f} deg of the slot{}\n"
      "  {}: hand: expected fails casual {:.2f} (moment not chosen {:.2f}), careful {:.2f} "
      "({:.2f}); casual chance per shot, moment chosen/not: {}\n",
      level.name, d.figure, bits, d.narrowest, d.worst_gap,
      d.worst_gap > kHeadingTolerance ? " ACROSS" : "", level.name,
      d.Fails(Hand::kCasual, Moment::kBest), d.Fails(Hand::kCasual, Moment::kAny),
      d.Fails(Hand::kCareful, Moment::kBest), d.Fails(Hand::kCareful, Moment::kAny), chances);
}

// Widths here are in aims, not degrees. A stage without windows adds a 0, which keeps one entry
// per stage, as in 26/0/8.
std::string SummaryLine(const LevelSolution& level) {
  if (level.broken) return fmt::format("{}: BROKEN: {}\n", level.name, level.error);
  std::string widths;
  for (const StageSolution& stage : level.stages)
    widths += fmt::format("{}{}", widths.empty() ? "" : "/",
                          stage.windows.empty() ? 0 : stage.windows.front().Width());
  return fmt::format("{}: {}, {} part(s), widest windows {} aims, {} shots, {:.1f} s{}\n",
                     level.name, level.Winnable() ? "winnable" : "NOT WINNABLE",
                     level.part_slots.size(), widths, level.shots, level.wall_seconds,
                     level.note.empty() ? "" : " (" + level.note + ")");
}

}  // namespace levelcheck
