#include "fails_sheet.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "canvas.h"
#include "platform/render/bitmap.h"

namespace levelcheck {

namespace {

constexpr int kPerScene = 10;
constexpr int kBarW = 10, kBarGap = 2, kSceneGap = 16;
constexpr int kLeft = 64, kTop = 44, kChartH = 320, kBottom = 44, kRight = 16;
constexpr double kTopFails = 50;  // the top of the scale; taller bars are cut with a mark

const Color kBackground{0.1f, 0.1f, 0.12f};
const Color kGrid{0.3f, 0.3f, 0.34f};
const Color kText{0.9f, 0.9f, 0.9f};
const Color kLevel{0.35f, 0.6f, 0.95f};
const Color kBoss{0.98f, 0.55f, 0.2f};
const Color kCareful{1, 1, 1};
const Color kGentle{0.4f, 0.9f, 0.4f};

float Height(double fails) {
  const double f = std::clamp(std::isfinite(fails) ? fails : kTopFails, 0.0, kTopFails);
  return static_cast<float>(kChartH * std::log10(1 + f) / std::log10(1 + kTopFails));
}

}  // namespace

platform::Status WriteFailsSheet(const std::vector<std::string>& catalogue,
                                 const std::vector<Record>& records,
                                 const std::filesystem::path& out) {
  std::map<std::string, const Record*> by_name;
  for (const Record& r : records) by_name[r.name] = &r;
  const int levels = static_cast<int>(catalogue.size());
  const int scenes = (levels + kPerScene - 1) / kPerScene;
  const int width =
      kLeft + levels * (kBarW + kBarGap) + std::max(0, scenes - 1) * kSceneGap + kRight;
  const int height = kTop + kChartH + kBottom;
  Canvas sheet(width, height, kBackground);
  const float base = static_cast<float>(kTop + kChartH);
  const float right = static_cast<float>(width - kRight);

  sheet.Text({8, 8}, "EXPECTED FAILS PER LEVEL, HAND AIMING AT THE MIDDLE OF THE WINDOW", 2, kText);
  sheet.Text({8, 28},
             "BAR: CASUAL (4 DEG) MOMENT CHOSEN  OUTLINE: MOMENT NOT CHOSEN  TICK: CAREFUL (2 DEG)"
             "  ORANGE: BOSS  GREEN: 1 FAIL",
             1, kText);
  for (double mark : {0.0, 0.5, 1.0, 2.0, 5.0, 10.0, 20.0, 50.0}) {
    const float y = base - Height(mark);
    if (mark == 1.0)
      sheet.DashedLine({kLeft - 4.0f, y}, {right, y}, 1.5f, 6, kGentle);
    else
      sheet.Line({kLeft - 4.0f, y}, {right, y}, 1, kGrid);
    const std::string label = mark == 0.5 ? "0.5" : fmt::format("{:.0f}", mark);
    sheet.Text({static_cast<float>(kLeft - 8 - Canvas::TextWidth(label, 1)), y - 3}, label, 1,
               kText);
  }

  for (int i = 0; i < levels; ++i) {
    const int scene = i / kPerScene;
    const float x = static_cast<float>(kLeft + i * (kBarW + kBarGap) + scene * kSceneGap);
    const bool boss = i % kPerScene == kPerScene - 1;
    auto found = by_name.find(catalogue[static_cast<std::size_t>(i)]);
    if (found == by_name.end() || !found->second->winnable) {
      sheet.Line({x, base - 10}, {x + kBarW, base}, 1.5f, {0.8f, 0.2f, 0.2f});
      sheet.Line({x, base}, {x + kBarW, base - 10}, 1.5f, {0.8f, 0.2f, 0.2f});
      continue;
    }
    const Record& r = *found->second;
    const Color fill = boss ? kBoss : kLevel;
    const double chosen = r.Fails(Hand::kCasual, Moment::kBest);
    const double any = r.Fails(Hand::kCasual, Moment::kAny);
    const double careful = r.Fails(Hand::kCareful, Moment::kBest);
    const float top = base - std::max(1.0f, Height(chosen));
    sheet.FillConvex({{x, top}, {x + kBarW, top}, {x + kBarW, base}, {x, base}}, fill);
    const float outline = base - Height(any);
    sheet.Polyline({{x, base}, {x, outline}, {x + kBarW, outline}, {x + kBarW, base}}, 1,
                   {fill.r, fill.g, fill.b, 0.8f});
    const float tick = base - Height(careful);
    sheet.Line({x - 1, tick}, {x + kBarW + 1, tick}, 2, kCareful);
    if (!std::isfinite(any) || any > kTopFails)
      sheet.FillConvex(
          {{x, kTop - 2.0f}, {x + kBarW, kTop - 2.0f}, {x + kBarW / 2.0f, kTop + 6.0f}}, kText);
  }
  for (int s = 0; s < scenes; ++s) {
    const float x = static_cast<float>(kLeft + s * (kPerScene * (kBarW + kBarGap) + kSceneGap));
    sheet.Text({x, base + 8}, fmt::format("SCENE {}", s + 1), 1, kText);
    std::vector<double> chances;
    for (int i = s * kPerScene; i < std::min(levels, (s + 1) * kPerScene); ++i)
      if (auto found = by_name.find(catalogue[static_cast<std::size_t>(i)]); found != by_name.end())
        for (const CarFigure& shot : found->second->shots)
          chances.push_back(shot.Chance(Hand::kCasual, Moment::kBest));
    if (chances.empty()) continue;
    std::sort(chances.begin(), chances.end());
    const std::size_t n = chances.size();
    const double median = n % 2 ? chances[n / 2] : (chances[n / 2 - 1] + chances[n / 2]) / 2;
    sheet.Text({x, base + 20}, fmt::format("MEDIAN {:.3f}", median), 1, kText);
  }
  sheet.Text({8, base + 32}, "MEDIAN: CASUAL CHANCE PER SHOT, MOMENT CHOSEN", 1, kGrid);
  return platform::WritePng(out, sheet.Image());
}

}  // namespace levelcheck
