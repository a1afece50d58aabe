// The chance that a player's hand wins a shot, from the sweep's outcomes. The player means to
// aim at the middle of a winning window, and the finger lands around it: the aim is normal with
// spread `sigma` degrees about the window's middle (one millimetre of finger is about 2 degrees
// of aim; 2 degrees is a careful hand, 4 a casual one). Each swept aim stands for the aims
// within half a step of it, and the outermost two for everything beyond, since the pointer
// clamps there.
//
//   ParkMap map{.first_angle = -45, .step = 0.75, .parked = {{0, 1, 1, 1, 0}}};
//   HandChance casual = HandModel(map, kCasualSigma);   // casual.best, casual.any
//
// `best`: the player picks the firing moment and the window (the best of them). `any`: the
// player fires at whatever moment comes, each swept moment as likely, aiming at the one middle
// that wins most often over them.
#pragma once

#include <vector>

namespace levelcheck {

inline constexpr double kCarefulSigma = 2;  // degrees
inline constexpr double kCasualSigma = 4;   // degrees

// Which swept aims park, per firing moment. Aims are evenly spaced `step` degrees apart from
// `first_angle`.
struct ParkMap {
  double first_angle = -45;
  double step = 0.75;
  std::vector<std::vector<char>> parked;  // parked[moment][aim]: nonzero where the shot parks
};

// A run of neighbouring parking aims at one moment; `width` in degrees (each aim counts a step).
struct HandWindow {
  int moment = 0;
  int first = 0;
  int last = 0;
  double Middle(const ParkMap& map) const;
  double Width(const ParkMap& map) const { return (last - first + 1) * map.step; }
};

std::vector<HandWindow> Windows(const ParkMap& map);

// The chance that a shot aimed at `middle` degrees with spread `sigma` parks at `moment`.
double ChanceAt(const ParkMap& map, int moment, double middle, double sigma);

struct HandChance {
  double best = 0;  // the moment and window chosen
  double any = 0;   // the moment not chosen
};

HandChance HandModel(const ParkMap& map, double sigma);

// Fails expected before a run of shots all win in one go, each winning with its chance: a
// fail sends the player back to the first of them. Infinite when some chance is 0.
double ExpectedFails(const std::vector<double>& chances);

}  // namespace levelcheck
