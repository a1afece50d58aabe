// Text reports of a solved level: a table per stage with an outcome strip per firing moment,
// and a one-line summary.
#pragma once

#include <string>

#include "difficulty.h"
#include "game/devtools/level_solver.h"

namespace levelcheck {

// One character per shot: the slot digit where it parked, else a letter for what it hit.
char OutcomeMark(const skidlane::ShotOutcome& outcome);
std::string LevelTable(const skidlane::LevelSolution& level);
std::string SummaryLine(const skidlane::LevelSolution& level);
// The level's difficulty figure, its narrowest window and how its winning cars rest in their
// slots ("ACROSS" flags a level whose cars come to rest across a slot).
std::string DifficultyLine(const skidlane::LevelSolution& level, const Difficulty& difficulty);

}  // namespace levelcheck
