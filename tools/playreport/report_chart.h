// The designer's picture: three charts over the levels, one above the other: how many
// players reached each level (the funnel), the fails and retries at each level, and the
// coins earned and spent while each level was current, with the running balance.
#pragma once

#include <filesystem>
#include <vector>

#include "platform/core/result.h"
#include "tools/playreport/play_report.h"

namespace playreport {

platform::Status DrawReport(const std::vector<LevelFigures>& levels, int players,
                            const std::filesystem::path& png);

}  // namespace playreport
