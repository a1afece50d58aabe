// A picture of the hand model's expected fails per level over the catalogue, scene by scene:
// a bar per level for the casual hand with the moment chosen, its outline up to the moment not
// chosen, and a tick for the careful hand; the bosses in their own colour. The height scale is
// logarithmic (1 + fails), with the gentle line at one fail.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "difficulty.h"
#include "platform/core/result.h"

namespace levelcheck {

platform::Status WriteFailsSheet(const std::vector<std::string>& catalogue,
                                 const std::vector<Record>& records,
                                 const std::filesystem::path& out);

}  // namespace levelcheck
