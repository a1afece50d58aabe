#pragma once

// Plays the game by itself, level after level from the saved progress, like a player who
// always takes the offer: the level solver finds each level's shots (in threads beside the
// game), the shots are fired through the pointer, a missed shot is retried from the fail
// screen's button, and after a level the screens that come up are tapped through, offers
// first (bonus, gift, new car, chests), then the way on. Garage, settings and decline buttons
// are never pressed.
//
//   AutoplayOptions options;
//   options.levels = 3;
//   Autoplay(engine, options, [](const AutoplayLine& line) {
//   std::puts(FormatAutoplayLine(line).c_str()); });
//
// The engine holds the game scene (BuildGameScene) and runs on this thread; Autoplay drives its
// frames. It stops early at a level that is broken or that it cannot win.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/devtools/level_solver.h"
#include "platform/core/memory_stats.h"

namespace platform {
class Engine;
}

namespace skidlane {

struct AutoplayLine {
  std::string level;
  int shots = 0;
  bool won = false;
  std::string result;             // "won", or what stopped the run
  std::vector<std::string> taps;  // screen buttons tapped after the level, "Component.Method"
  std::string note;               // how the run went on where no screen came up for it
  // Planned shots that did not park, as "part P car C try T: how it ended" (all 1-based).
  std::vector<std::string> misses;
  // What the process and the game hold once the level is left behind (the next one waits):
  // memory, live scene objects and components, physics bodies, cached templates.
  platform::ProcessMemory memory;
  std::size_t objects = 0, components = 0, bodies = 0, templates = 0;
};

struct AutoplayOptions {
  int levels = 1;
  int tries_per_part = 6;  // attempts at one part before the run gives up
  LevelSolveOptions solve;
  // A folder of plans (levelcheck --records): a level with a plan there is played by it
  // instead of being solved again.
  std::filesystem::path plans;
  // Return every line; false keeps only the last, for a long run that reports each line as it
  // goes and should hold nothing per level.
  bool keep_lines = true;
};

std::vector<AutoplayLine> Autoplay(platform::Engine& engine, const AutoplayOptions& options,
                                   const std::function<void(const AutoplayLine&)>& report = {});

std::string FormatAutoplayLine(const AutoplayLine& line);

// Where a button leads, by the names of the operations it is bound to, most welcome first:
// an offer (a bonus, a gift, a car, a chest), the way on, a decline (only when nothing else
// leads on), and what the run never presses (garage, settings, store).
enum class ButtonRole { kOffer, kOnward, kDecline, kAvoid };
ButtonRole RoleOfMethod(const std::string& method);

}  // namespace skidlane
