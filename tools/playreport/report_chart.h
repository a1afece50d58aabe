// The designer's picture: four charts over the levels, one above the other: how many players
// reached each level (the funnel), the fails and retries at each level, the coins earned and
// spent while each level was current, and the coins a player holds after each level. Each
// chart has its title, one value scale with its axis title, the levels along the bottom, and a
// key for the series it draws (none for a series without data). Drawn with Cairo, the text set
// in DejaVu Sans (fonts-dejavu-core).
//
//   ReportChart chart = PlanReport(levels, players);   // what is drawn, checked by the tests
//   Status written = DrawReport(levels, players, "report.png");
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/result.h"
#include "tools/playreport/play_report.h"

namespace playreport {

struct ChartSeries {
  enum class Kind { kBars, kLine };
  std::string label;  // its key in the legend
  Kind kind = Kind::kBars;
  std::vector<double> values;  // one a level, in the chart's order; negative below the zero line
  unsigned color = 0;          // 0xRRGGBB
};

struct ChartPanel {
  std::string title;
  std::string value_axis;   // the title of the one value scale
  double min = 0, max = 1;  // the scale's range, round numbers
  double step = 1;          // between grid lines
  std::vector<ChartSeries> series;
  bool legend = false;  // more than one series: a key names them
  std::string note;     // a line under the chart, empty for none
};

struct ReportChart {
  std::string title;
  std::string level_axis = "Level";
  std::vector<int> stages;  // the levels along the bottom, in order
  std::vector<ChartPanel> panels;
};

ReportChart PlanReport(const std::vector<LevelFigures>& levels, int players);

platform::Status DrawReport(const std::vector<LevelFigures>& levels, int players,
                            const std::filesystem::path& png);

}  // namespace playreport
