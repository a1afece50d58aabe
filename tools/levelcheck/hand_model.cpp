#include "hand_model.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace levelcheck {

namespace {

// The share of a normal spread below x standard deviations.
double Below(double x) {
  return 0.5 * std::erfc(-x / std::sqrt(2.0));
}

}  // namespace

double HandWindow::Middle(const ParkMap& map) const {
  return map.first_angle + 0.5 * (first + last) * map.step;
}

std::vector<HandWindow> Windows(const ParkMap& map) {
  std::vector<HandWindow> out;
  for (int m = 0; m < static_cast<int>(map.parked.size()); ++m) {
    const std::vector<char>& row = map.parked[static_cast<std::size_t>(m)];
    const int n = static_cast<int>(row.size());
    for (int aim = 0; aim < n;) {
      if (!row[static_cast<std::size_t>(aim)]) {
        ++aim;
        continue;
      }
      int last = aim;
      while (last + 1 < n && row[static_cast<std::size_t>(last + 1)]) ++last;
      out.push_back({m, aim, last});
      aim = last + 1;
    }
  }
  return out;
}

double ChanceAt(const ParkMap& map, int moment, double middle, double sigma) {
  const std::vector<char>& row = map.parked.at(static_cast<std::size_t>(moment));
  const int n = static_cast<int>(row.size());
  double chance = 0;
  for (int aim = 0; aim < n;) {
    if (!row[static_cast<std::size_t>(aim)]) {
      ++aim;
      continue;
    }
    int last = aim;
    while (last + 1 < n && row[static_cast<std::size_t>(last + 1)]) ++last;
    // The pointer clamps at the sweep's ends, so the outermost aims take all beyond them.
    const double lo = aim == 0 ? -std::numeric_limits<double>::infinity()
                               : map.first_angle + (aim - 0.5) * map.step;
    const double hi = last == n - 1 ? std::numeric_limits<double>::infinity()
                                    : map.first_angle + (last + 0.5) * map.step;
    chance += Below((hi - middle) / sigma) - Below((lo - middle) / sigma);
    aim = last + 1;
  }
  return std::clamp(chance, 0.0, 1.0);
}

HandChance HandModel(const ParkMap& map, double sigma) {
  HandChance out;
  const std::vector<HandWindow> windows = Windows(map);
  const int moments = static_cast<int>(map.parked.size());
  for (const HandWindow& w : windows) {
    const double middle = w.Middle(map);
    out.best = std::max(out.best, ChanceAt(map, w.moment, middle, sigma));
    double sum = 0;
    for (int m = 0; m < moments; ++m) sum += ChanceAt(map, m, middle, sigma);
    out.any = std::max(out.any, sum / moments);
  }
  return out;
}

double ExpectedFails(const std::vector<double>& chances) {
  double all = 1;
  for (double p : chances) all *= p;
  return all > 0 ? 1 / all - 1 : std::numeric_limits<double>::infinity();
}

}  // namespace levelcheck
