#pragma once

// Plays a level headless with the real game and finds how it can be won. Every part is swept
// over the aim range (pointer positions from 20 % to 80 % of the screen width) at one or more
// firing moments, each shot's end is recorded (the slot it parked in, or what it touched), and
// the level is then played through with the best shot of each part.
//
//   LevelSolveRequest request;
//   request.level_name = "Level1_3";
//   LevelSolution solved = SolveLevel(request);   // builds its own engine on this thread
//   if (solved.broken) ... solved.error            // the level file does not load
//   for (const StageSolution& stage : solved.stages) ... stage.windows, stage.chosen
//
// Each call owns one engine for its whole run, so levels can be solved side by side in threads.
// Every attempt starts from the game's own retry (a fresh level copy with its obstacles at their
// start), and the firing moments count from the gate opening after it: the part as a retry
// meets it, which proves and measures the level. Obstacles move by the copy's clock, and a
// first try at a later part meets them where a straight play from the level's start leaves
// them; a part with moving obstacles is swept again that way for the shot the plan keeps
// (`planned`), with the copy's age at its press (`clock`), which the autoplay keeps to.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace skidlane {

enum class ShotEnd { kParked, kFailed, kUnfinished };

const char* ShotEndName(ShotEnd end);

// One shot as a player makes it: wait, press at a pointer position, hold, release.
struct AimedShot {
  int aim = 0;          // index of the pointer position in the sweep
  float pointer_x = 0;  // pixels from the left edge
  float angle = 0;      // degrees, as the game derives it from pointer_x
  float wait = 0;       // seconds from the touch gate opening to the press
  int moment = 0;       // index of `wait` among the sweep's waits
  // The level copy's age at the press, seconds: the clock the obstacles move by. Negative:
  // `wait` after the gate opens.
  float clock = -1;
};

struct ShotOutcome {
  AimedShot shot;
  ShotEnd end = ShotEnd::kUnfinished;
  int slot = -1;                        // parked: index among the part's slots
  std::string hit_kind;                 // failed: "Border", "Obstacle", "LaneCar", ...
  std::string hit_object;               // failed: scene path of what was touched
  std::vector<platform::Vector2> path;  // (x, z) per physics step in the part's frame
  float rest_heading = 0;               // parked: the car's heading at rest, degrees (+x of +z)
  float slot_heading = 0;               // parked: the slot's heading, degrees
  float fire_clock = 0;                 // seconds from the level copy's creation to the press
  float late = 0;                       // seconds the press came after the shot's clock
  float seconds = 0;                    // from the release to the shot's end
};

// Neighbouring aims at one firing moment that all park in the same slot.
struct AimWindow {
  int moment = 0;
  int slot = -1;
  int first = 0;
  int last = 0;
  int Width() const { return last - first + 1; }
  int Middle() const { return (first + last) / 2; }
};

// The sweep of one car of a part: a part has one car per slot, played in turn (the two cars
// of a two-car part side by side, else one after another from the start line).
struct StageSolution {
  int part = 0;
  int car = 0;               // 0: the part's first car (the left one of a pair)
  bool timed = false;        // moving obstacles: several firing moments were tried
  std::vector<float> waits;  // the firing moments tried
  // The level copy's age when the gate opens for this car in this sweep's attempts; the
  // firing moments count from it.
  float gate_clock = 0;
  int positions = 0;                  // pointer positions per moment
  std::vector<ShotOutcome> outcomes;  // outcomes[moment * positions + aim]
  std::vector<AimWindow> windows;     // every run of parking aims, widest first
  std::optional<AimedShot> chosen;    // the widest window's middle, as a retry meets the part
  int chosen_slot = -1;
  // The shot played to go on and kept in the plan: as a straight play from the level's start
  // meets the part (its first try), where moving obstacles stand elsewhere than after a retry.
  std::optional<AimedShot> planned;
  int planned_slot = -1;
  bool winnable = false;  // some window is at least the margin wide
  std::string note;       // what went wrong, when something did

  const ShotOutcome& At(int moment, int aim) const { return outcomes[moment * positions + aim]; }
  int Parked() const;
};

struct LevelSolution {
  std::string name;
  bool broken = false;  // the level does not load; `error` says why
  std::string error;
  std::vector<int> part_slots;
  std::vector<bool> part_two_cars;
  std::vector<float> part_z;  // each part's position along the road, as authored
  int truck_part = -1;        // the part holding the boss truck, -1 in a level without one
  std::vector<StageSolution> stages;
  bool completed = false;   // the chosen shots played the level to its end
  std::string note;         // why the play-through stopped, when it did
  int shots = 0;            // shots fired, sweeps and play-through together
  double game_seconds = 0;  // simulated time
  double wall_seconds = 0;

  bool Winnable() const;
};

struct LevelSolveOptions {
  int positions = 121;  // pointer positions from 20 % to 80 % of the width
  std::vector<float> timed_waits{0, 0.5f, 1.0f, 1.5f};  // firing moments where obstacles move
  int margin = 3;  // aims a window needs for the part to count as won
  float frame_seconds = 1.0f / 60;
  platform::Vector2 screen{1080, 1920};
  bool keep_paths = true;
  bool keep_looks = false;  // play the level with its meshes and particles
  // Stop a car's sweep after the first firing moment with a winning window: enough to play
  // the level, not to measure it.
  bool first_window_only = false;
};

// How far a parked car's heading lies from its slot's, folded into 0..90 degrees (a slot reads
// the same both ways).
float RestHeadingGap(const ShotOutcome& outcome);

struct LevelSolveRequest {
  std::string level_name;              // catalogue name ("Level1_3"), or a label with level_file
  std::filesystem::path level_file;    // optional: play this file in place of the level
  std::filesystem::path content_root;  // empty: the content folder found the usual way
  LevelSolveOptions options;
  // Seeds the game's random source, so a level plays the same way every time it is solved.
  std::uint32_t seed = 1;
};

LevelSolution SolveLevel(const LevelSolveRequest& request);

// The chosen shots of a solved level as text, and back: a plan that plays the level without
// solving it again (levelcheck keeps them, the autoplay reads them). Parsing gives nothing for
// text that is not a winnable plan.
std::string FormatPlan(const LevelSolution& level);
std::optional<LevelSolution> ParsePlan(const std::string& text);

// The pointer x of sweep position `aim` on a screen `width` pixels wide.
float SweepPointerX(int aim, int positions, float width);

}  // namespace skidlane
