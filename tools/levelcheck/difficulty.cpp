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

double CarFigure::Chance(Hand hand, Moment moment) const {
  const HandChance& h = hand == Hand::kCareful ? careful : casual;
  return moment == Moment::kBest ? h.best : h.any;
}

namespace {

// Fails expected over a level: a fail sends the player back to its part's first car.
double LevelFails(const std::vector<CarFigure>& cars, Hand hand, Moment moment) {
  double fails = 0;
  std::map<int, std::vector<double>> by_part;
  for (const CarFigure& car : cars) by_part[car.part].push_back(car.Chance(hand, moment));
  for (const auto& [part, chances] : by_part) fails += ExpectedFails(chances);
  return cars.empty() ? std::numeric_limits<double>::infinity() : fails;
}

}  // namespace

double Difficulty::Fails(Hand hand, Moment moment) const {
  return LevelFails(cars, hand, moment);
}
double Record::Fails(Hand hand, Moment moment) const {
  return LevelFails(shots, hand, moment);
}

ParkMap ParkMapOf(const StageSolution& stage) {
  ParkMap map;
  const int n = stage.positions;
  if (n <= 0 || stage.outcomes.size() != stage.waits.size() * static_cast<std::size_t>(n))
    return map;
  map.first_angle = stage.At(0, 0).shot.angle;
  map.step = n > 1 ? (stage.At(0, n - 1).shot.angle - map.first_angle) / (n - 1) : 1;
  for (int m = 0; m < static_cast<int>(stage.waits.size()); ++m) {
    std::vector<char> row(static_cast<std::size_t>(n));
    for (int aim = 0; aim < n; ++aim)
      row[static_cast<std::size_t>(aim)] = stage.At(m, aim).end == ShotEnd::kParked;
    map.parked.push_back(std::move(row));
  }
  return map;
}

Difficulty Measure(const LevelSolution& level) {
  Difficulty out;
  out.finite = !level.stages.empty();
  out.narrowest = std::numeric_limits<int>::max();
  out.truck_part = level.truck_part;
  for (const StageSolution& stage : level.stages) {
    CarFigure car;
    car.part = stage.part;
    car.car = stage.car;
    const double tried = static_cast<double>(stage.outcomes.size());
    car.share = tried > 0 ? stage.Parked() / tried : 0;
    car.bits = car.share > 0 ? -std::log2(car.share) : std::numeric_limits<double>::infinity();
    car.widest = stage.windows.empty() ? 0 : stage.windows.front().Width();
    const ParkMap map = ParkMapOf(stage);
    car.width = car.widest * std::abs(map.step);
    car.careful = HandModel(map, kCarefulSigma);
    car.casual = HandModel(map, kCasualSigma);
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

Record RecordOf(const std::string& name, const Difficulty& d, bool winnable) {
  return {name, d.figure, d.narrowest, d.worst_gap, winnable, d.truck_part, d.cars};
}

// A head line, then a line per shot:
//   Level1_3 figure 3.210 narrowest 12 rest_gap 4.1 winnable truck -1 shots 2
//   shot 0 0 width 9.00 careful 0.99990 0.99990 casual 0.95123 0.95123
std::string FormatRecord(const Record& r) {
  std::string out =
      fmt::format("{} figure {:.3f} narrowest {} rest_gap {:.1f} {} truck {} shots {}\n", r.name,
                  r.figure, r.narrowest, r.worst_gap, r.winnable ? "winnable" : "not-winnable",
                  r.truck_part, r.shots.size());
  for (const CarFigure& s : r.shots)
    out +=
        fmt::format("shot {} {} width {:.2f} careful {:.5f} {:.5f} casual {:.5f} {:.5f}\n", s.part,
                    s.car, s.width, s.careful.best, s.careful.any, s.casual.best, s.casual.any);
  return out;
}

std::optional<Record> ParseRecord(const std::string& text) {
  std::istringstream in(text);
  Record r;
  std::string figure_key, narrow_key, gap_key, verdict, truck_key, shots_key;
  std::size_t shots = 0;
  if (!(in >> r.name >> figure_key >> r.figure >> narrow_key >> r.narrowest >> gap_key >>
        r.worst_gap >> verdict >> truck_key >> r.truck_part >> shots_key >> shots))
    return std::nullopt;
  if (figure_key != "figure" || narrow_key != "narrowest" || gap_key != "rest_gap" ||
      truck_key != "truck" || shots_key != "shots" ||
      (verdict != "winnable" && verdict != "not-winnable") || shots > 1000)
    return std::nullopt;
  r.winnable = verdict == "winnable";
  for (std::size_t i = 0; i < shots; ++i) {
    CarFigure s;
    std::string shot_key, width_key, careful_key, casual_key;
    if (!(in >> shot_key >> s.part >> s.car >> width_key >> s.width >> careful_key >>
          s.careful.best >> s.careful.any >> casual_key >> s.casual.best >> s.casual.any))
      return std::nullopt;
    if (shot_key != "shot" || width_key != "width" || careful_key != "careful" ||
        casual_key != "casual")
      return std::nullopt;
    r.shots.push_back(s);
  }
  std::string rest;
  if (in >> rest) return std::nullopt;
  return r;
}

std::optional<Record> ReadRecord(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return ParseRecord(text.str());
}

namespace {

constexpr std::size_t kPerScene = 10;

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string FailsCell(double fails) {
  return std::isfinite(fails) ? fmt::format(" {:5.2f}", fails) : std::string("   inf");
}

struct SceneFigures {
  bool complete = true;
  std::vector<const Record*> levels;  // catalogue order, the boss last
  std::vector<double> chances[2][2];  // [hand][moment] per shot
  double narrowest = std::numeric_limits<double>::infinity();
  double Median(Hand hand, Moment moment) const {
    return levelcheck::Median(chances[static_cast<int>(hand)][static_cast<int>(moment)]);
  }
};

}  // namespace

bool CheckClimb(const std::vector<std::string>& catalogue, const std::vector<Record>& records,
                std::string& text) {
  std::map<std::string, const Record*> by_name;
  for (const Record& r : records) by_name[r.name] = &r;
  std::vector<std::string> faults;
  const auto fault = [&](std::string line) { faults.push_back("  " + std::move(line) + "\n"); };

  std::vector<SceneFigures> scenes;
  for (std::size_t s = 0; s * kPerScene < catalogue.size(); ++s) {
    SceneFigures scene;
    for (std::size_t i = s * kPerScene; i < std::min(catalogue.size(), (s + 1) * kPerScene); ++i) {
      auto found = by_name.find(catalogue[i]);
      if (found == by_name.end() || !found->second->winnable) {
        scene.complete = false;
        scene.levels.push_back(nullptr);
        fault(fmt::format("{} has no measured figure (missing or not winnable)", catalogue[i]));
        continue;
      }
      const Record& r = *found->second;
      scene.levels.push_back(&r);
      for (const CarFigure& shot : r.shots) {
        for (Hand hand : {Hand::kCareful, Hand::kCasual})
          for (Moment moment : {Moment::kBest, Moment::kAny})
            scene.chances[static_cast<int>(hand)][static_cast<int>(moment)].push_back(
                shot.Chance(hand, moment));
        scene.narrowest = std::min(scene.narrowest, shot.width);
        if (shot.width < kNarrowestShot)
          fault(fmt::format("{} part {} car {}: widest window {:.1f} deg, under {:.0f} deg", r.name,
                            shot.part, shot.car + 1, shot.width, kNarrowestShot));
      }
    }
    scenes.push_back(std::move(scene));
  }

  text +=
      "hand model: the aim lands around the middle of the winning window, normal with "
      "2 deg (careful) or 4 deg (casual) spread\n";
  for (Moment moment : {Moment::kBest, Moment::kAny}) {
    text += fmt::format("expected fails per level, casual hand, firing moment {} (boss last):\n",
                        moment == Moment::kBest ? "chosen" : "not chosen");
    for (std::size_t s = 0; s < scenes.size(); ++s) {
      std::string row = fmt::format("  scene {:2}:", s + 1);
      for (const Record* r : scenes[s].levels)
        row += r ? FailsCell(r->Fails(Hand::kCasual, moment)) : std::string("     -");
      text += row + "\n";
    }
  }
  text +=
      "per-shot chance, median per scene (best: moment chosen; any: not chosen), narrowest "
      "shot, and the boss:\n"
      "            casual best   any | careful best   any | narrowest | boss fails  rank\n";

  double last_median = std::numeric_limits<double>::infinity();
  for (std::size_t s = 0; s < scenes.size(); ++s) {
    const SceneFigures& scene = scenes[s];
    if (!scene.complete || scene.levels.empty()) {
      text += fmt::format("  scene {:2}: incomplete\n", s + 1);
      last_median = std::numeric_limits<double>::infinity();
      continue;
    }
    const double median = scene.Median(Hand::kCasual, Moment::kBest);
    const Record& boss = *scene.levels.back();
    const double boss_fails = boss.Fails(Hand::kCasual, Moment::kBest);
    int rank = 1;
    for (std::size_t i = 0; i + 1 < scene.levels.size(); ++i) {
      const Record& r = *scene.levels[i];
      const double fails = r.Fails(Hand::kCasual, Moment::kBest);
      if (fails >= boss_fails) {
        ++rank;
        fault(fmt::format("{} ({:.2f} fails) is not easier than {} ({:.2f})", r.name, fails,
                          boss.name, boss_fails));
      }
      if (s == 0 && fails >= kGentleFails)
        fault(fmt::format("{} ({:.2f} fails) is not gentle: scene 1 stays below {:.0f}", r.name,
                          fails, kGentleFails));
    }
    if (s == 0 && boss_fails >= kGentleFails)
      fault(fmt::format("{} ({:.2f} fails) is not gentle: scene 1 stays below {:.0f}", boss.name,
                        boss_fails, kGentleFails));
    text += fmt::format(
        "  scene {:2}:       {:5.3f} {:5.3f} |        {:5.3f} {:5.3f} | {:5.1f} deg | {:10.2f}  "
        "{:2}/{}\n",
        s + 1, median, scene.Median(Hand::kCasual, Moment::kAny),
        scene.Median(Hand::kCareful, Moment::kBest), scene.Median(Hand::kCareful, Moment::kAny),
        scene.narrowest, boss_fails, rank, scene.levels.size());
    if (median > last_median)
      fault(fmt::format("scene {} median chance {:.3f} is above scene {}'s {:.3f}", s + 1, median,
                        s, last_median));
    if (s == 0 && median < kFirstSceneMedian)
      fault(fmt::format("scene 1 median chance {:.3f} is under {:.2f}", median, kFirstSceneMedian));
    if (s + 1 == scenes.size() && s > 0 && median > kLastSceneMedian)
      fault(fmt::format("scene {} median chance {:.3f} is above {:.2f}", s + 1, median,
                        kLastSceneMedian));
    // The boss's tightest shot belongs to its truck.
    if (boss.truck_part < 0) {
      fault(fmt::format("{} has no truck part", boss.name));
    } else if (!boss.shots.empty()) {
      const auto tightest = std::min_element(
          boss.shots.begin(), boss.shots.end(), [](const CarFigure& a, const CarFigure& b) {
            return a.Chance(Hand::kCasual, Moment::kBest) < b.Chance(Hand::kCasual, Moment::kBest);
          });
      const double low = tightest->Chance(Hand::kCasual, Moment::kBest);
      const bool in_truck =
          std::any_of(boss.shots.begin(), boss.shots.end(), [&](const CarFigure& shot) {
            return shot.part == boss.truck_part && shot.Chance(Hand::kCasual, Moment::kBest) <= low;
          });
      if (!in_truck)
        fault(
            fmt::format("{}: its tightest shot (part {} car {}, chance {:.3f}) is not in its "
                        "truck part {}",
                        boss.name, tightest->part, tightest->car + 1, low, boss.truck_part));
    }
    last_median = median;
  }

  if (scenes.empty()) fault("the catalogue has no levels");
  if (faults.empty()) {
    text += fmt::format(
        "difficulty climbs: scene 1 gentle, every boss its scene's hardest, the casual median "
        "chance per shot falls from {:.3f} to {:.3f}, no shot under {:.0f} deg\n",
        scenes.front().Median(Hand::kCasual, Moment::kBest),
        scenes.back().Median(Hand::kCasual, Moment::kBest), kNarrowestShot);
    return true;
  }
  text += fmt::format("faults ({}):\n", faults.size());
  for (const std::string& line : faults) text += line;
  text += fmt::format("DIFFICULTY DOES NOT CLIMB: {} fault(s)\n", faults.size());
  return false;
}

}  // namespace levelcheck
