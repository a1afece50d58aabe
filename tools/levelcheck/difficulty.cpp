#include "difficulty.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

namespace levelcheck {

using skidlane::LevelSolution;
using skidlane::ShotEnd;
using skidlane::StageSolution;

Difficulty Measure(const LevelSolution& level) {
  Difficulty out;
  out.finite = !level.stages.empty();
  out.narrowest = std::numeric_limits<int>::max();
  for (const StageSolution& stage : level.stages) {
    CarFigure car;
    const double tried = static_cast<double>(stage.outcomes.size());
    car.share = tried > 0 ? stage.Parked() / tried : 0;
    car.bits = car.share > 0 ? -std::log2(car.share) : std::numeric_limits<double>::infinity();
    car.widest = stage.windows.empty() ? 0 : stage.windows.front().Width();
    if (stage.chosen) {
      const skidlane::ShotOutcome& shot = stage.At(stage.chosen->moment, stage.chosen->aim);
      if (shot.end == ShotEnd::kParked) car.rest_gap = skidlane::RestHeadingGap(shot);
    }
    if (car.share <= 0) out.finite = false;
    out.figure += car.bits;
    out.narrowest = std::min(out.narrowest, car.widest);
    out.worst_gap = std::max(out.worst_gap, car.rest_gap);
    out.cars.push_back(car);
  }
  if (out.cars.empty()) out.narrowest = 0;
  return out;
}

std::string FormatRecord(const Record& r) {
  return fmt::format("{} figure {:.3f} narrowest {} rest_gap {:.1f} {}\n", r.name, r.figure,
                     r.narrowest, r.worst_gap, r.winnable ? "winnable" : "not-winnable");
}

std::optional<Record> ReadRecord(const std::filesystem::path& file) {
  std::ifstream in(file);
  Record r;
  std::string figure_key, narrow_key, gap_key, verdict;
  if (!(in >> r.name >> figure_key >> r.figure >> narrow_key >> r.narrowest >> gap_key >>
        r.worst_gap >> verdict))
    return std::nullopt;
  if (figure_key != "figure" || narrow_key != "narrowest" || gap_key != "rest_gap")
    return std::nullopt;
  r.winnable = verdict == "winnable";
  return r;
}

namespace {

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

bool CheckClimb(const std::vector<std::string>& catalogue, const std::vector<Record>& records,
                std::string& text) {
  std::map<std::string, const Record*> by_name;
  for (const Record& r : records) by_name[r.name] = &r;
  bool ok = true;
  std::string faults;
  text += "difficulty (bits: -log2 of the chance that blind shots win the level)\n";
  double last_median = -1;
  constexpr std::size_t kPerScene = 10;
  for (std::size_t s = 0; s * kPerScene < catalogue.size(); ++s) {
    std::vector<double> figures;
    std::string row = fmt::format("  scene {:2}:", s + 1);
    bool complete = true;
    for (std::size_t i = s * kPerScene; i < std::min(catalogue.size(), (s + 1) * kPerScene); ++i) {
      auto found = by_name.find(catalogue[i]);
      if (found == by_name.end() || !found->second->winnable) {
        complete = false;
        row += "     -";
        faults +=
            fmt::format("  {} has no measured figure (missing or not winnable)\n", catalogue[i]);
        continue;
      }
      figures.push_back(found->second->figure);
      row += fmt::format(" {:5.1f}", found->second->figure);
    }
    if (!complete) {
      ok = false;
      text += row + "\n";
      last_median = -1;
      continue;
    }
    const double median = Median(figures);
    const double boss = figures.back();
    row += fmt::format("  | median {:5.1f} | boss {:5.1f}", median, boss);
    text += row + "\n";
    for (std::size_t i = 0; i + 1 < figures.size(); ++i)
      if (figures[i] >= boss) {
        ok = false;
        faults += fmt::format("  {} ({:.1f}) is not easier than {} ({:.1f})\n",
                              catalogue[s * kPerScene + i], figures[i],
                              catalogue[s * kPerScene + figures.size() - 1], boss);
      }
    if (last_median >= 0 && median <= last_median) {
      ok = false;
      faults += fmt::format("  scene {} median {:.1f} is not above scene {} median {:.1f}\n", s + 1,
                            median, s, last_median);
    }
    last_median = median;
  }
  text += faults;
  text += ok ? "difficulty climbs: every boss is its scene's hardest, every median above the last\n"
             : "DIFFICULTY DOES NOT CLIMB\n";
  return ok;
}

}  // namespace levelcheck
