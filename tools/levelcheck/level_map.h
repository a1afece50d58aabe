// Top-down PNG map of a solved level: the level's meshes seen from above, its slots with their
// parking circles, the routes of its moving obstacles, the shots that parked (the chosen one
// bright) and where the missed shots ended. +z (the road ahead) points up, +x right.
#pragma once

#include <filesystem>

#include "game/devtools/level_solver.h"
#include "platform/core/result.h"

namespace levelcheck {

platform::Status WriteLevelMap(const skidlane::LevelSolveRequest& request,
                               const skidlane::LevelSolution& solution,
                               const std::filesystem::path& png);

}  // namespace levelcheck
