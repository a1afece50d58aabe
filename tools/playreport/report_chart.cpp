#include "tools/playreport/report_chart.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace playreport {
namespace {

constexpr int kWidth = 1600;
constexpr double kLeft = 150, kRight = kWidth - 60;
constexpr double kPanelHeight = 270, kPanelGap = 140, kTop = 130;
constexpr const char* kFace = "DejaVu Sans";

constexpr unsigned kFunnel = 0x3a7bd5, kFail = 0xd64541, kRetry = 0xf0a030, kEarned = 0xe0b000,
                   kSpent = 0x8a5cd6, kBalance = 0x2e9e5b;

// A round step for the grid: 1, 2 or 5 times a power of ten, about `span` / 4.
double NiceStep(double span) {
  if (span <= 0) return 1;
  const double rough = span / 4;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * power >= rough) return std::max(1.0, m * power);
  return std::max(1.0, 10 * power);
}

// A scale from the data's range, widened to whole steps; zero always shows.
void FitScale(ChartPanel& panel) {
  double low = 0, high = 0;
  for (const ChartSeries& s : panel.series)
    for (double v : s.values) {
      low = std::min(low, v);
      high = std::max(high, v);
    }
  if (high <= low) high = low + 1;
  panel.step = NiceStep(high - low);
  panel.min = std::floor(low / panel.step) * panel.step;
  panel.max = std::ceil(high / panel.step) * panel.step;
  if (panel.max <= panel.min) panel.max = panel.min + panel.step;
}

std::string Thousands(double value) {
  std::string digits = std::to_string(std::llabs(std::llround(value)));
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<std::size_t>(at), ",");
  return (value < -0.5 ? "-" : "") + digits;
}

void SetColor(cairo_t* cr, unsigned rgb, double alpha = 1) {
  cairo_set_source_rgba(cr, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0,
                        (rgb & 255) / 255.0, alpha);
}

// Text at (x, y) on its baseline; `align` 0 left, 0.5 centred, 1 right.
void Say(cairo_t* cr, double x, double y, const std::string& text, double size, bool bold,
         double align = 0) {
  cairo_select_font_face(cr, kFace, CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  cairo_move_to(cr, x - align * extents.x_advance, y);
  cairo_show_text(cr, text.c_str());
}

double TextWidth(cairo_t* cr, const std::string& text, double size, bool bold) {
  cairo_select_font_face(cr, kFace, CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  return extents.x_advance;
}

void DrawPanel(cairo_t* cr, const ReportChart& chart, const ChartPanel& panel, double top) {
  const double bottom = top + kPanelHeight;
  const auto y_of = [&](double v) {
    return bottom - (v - panel.min) / (panel.max - panel.min) * kPanelHeight;
  };
  const double slot = (kRight - kLeft) / static_cast<double>(chart.stages.size());

  SetColor(cr, 0x1d2230);
  Say(cr, kLeft, top - 46, panel.title, 26, true);
  // The key, right-aligned on the title's line.
  if (panel.legend) {
    double x = kRight;
    for (auto s = panel.series.rbegin(); s != panel.series.rend(); ++s) {
      x -= TextWidth(cr, s->label, 20, false);
      SetColor(cr, 0x3a4050);
      Say(cr, x, top - 48, s->label, 20, false);
      x -= 30;
      SetColor(cr, s->color);
      if (s->kind == ChartSeries::Kind::kLine) {
        cairo_set_line_width(cr, 4);
        cairo_move_to(cr, x, top - 55);
        cairo_line_to(cr, x + 22, top - 55);
        cairo_stroke(cr);
      } else {
        cairo_rectangle(cr, x, top - 64, 22, 18);
        cairo_fill(cr);
      }
      x -= 36;
    }
  }

  // Grid and the one value scale, its title turned along the axis.
  cairo_set_line_width(cr, 1);
  for (double v = panel.min; v <= panel.max + panel.step * 1e-6; v += panel.step) {
    const double y = std::round(y_of(v)) + 0.5;
    SetColor(cr, std::abs(v) < 1e-9 ? 0x6a7080 : 0xd8dce4);
    cairo_set_line_width(cr, std::abs(v) < 1e-9 ? 2 : 1);
    cairo_move_to(cr, kLeft, y);
    cairo_line_to(cr, kRight, y);
    cairo_stroke(cr);
    SetColor(cr, 0x50566a);
    Say(cr, kLeft - 12, y + 7, Thousands(v), 19, false, 1);
  }
  cairo_save(cr);
  cairo_translate(cr, 36, (top + bottom) / 2);
  cairo_rotate(cr, -M_PI / 2);
  SetColor(cr, 0x3a4050);
  Say(cr, 0, 0, panel.value_axis, 20, false, 0.5);
  cairo_restore(cr);

  // Series: bars share a level's slot side by side; a line runs through the slot centres.
  std::vector<const ChartSeries*> bars;
  for (const ChartSeries& s : panel.series)
    if (s.kind == ChartSeries::Kind::kBars) bars.push_back(&s);
  const double gap = std::min(4.0, slot * 0.15);
  // Earned and spent share one column (one above zero, one below); other bars stand apart.
  const bool signed_pair =
      bars.size() == 2 &&
      std::all_of(bars[1]->values.begin(), bars[1]->values.end(), [](double v) { return v <= 0; });
  const std::size_t columns = signed_pair ? 1 : std::max<std::size_t>(1, bars.size());
  for (std::size_t b = 0; b < bars.size(); ++b) {
    SetColor(cr, bars[b]->color);
    const std::size_t column = signed_pair ? 0 : b;
    const double width = (slot - 2 * gap) / static_cast<double>(columns);
    for (std::size_t i = 0; i < bars[b]->values.size(); ++i) {
      const double v = bars[b]->values[i];
      if (v == 0) continue;
      const double x = kLeft + static_cast<double>(i) * slot + gap + width * column;
      const double y0 = y_of(0), y1 = y_of(v);
      cairo_rectangle(cr, x, std::min(y0, y1), width, std::max(1.0, std::abs(y1 - y0)));
      cairo_fill(cr);
    }
  }
  for (const ChartSeries& s : panel.series) {
    if (s.kind != ChartSeries::Kind::kLine || s.values.empty()) continue;
    SetColor(cr, s.color);
    cairo_set_line_width(cr, 3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (std::size_t i = 0; i < s.values.size(); ++i) {
      const double x = kLeft + (static_cast<double>(i) + 0.5) * slot;
      if (i == 0)
        cairo_move_to(cr, x, y_of(s.values[i]));
      else
        cairo_line_to(cr, x, y_of(s.values[i]));
    }
    if (s.values.size() == 1) {
      cairo_arc(cr, kLeft + 0.5 * slot, y_of(s.values[0]), 5, 0, 2 * M_PI);
      cairo_fill(cr);
    } else {
      cairo_stroke(cr);
    }
  }

  // Levels along the bottom, about ten labels, and the axis title under them.
  SetColor(cr, 0x50566a);
  const int every = static_cast<int>(NiceStep(static_cast<double>(chart.stages.size()) * 0.4));
  for (std::size_t i = 0; i < chart.stages.size(); ++i) {
    const int stage = chart.stages[i];
    // The first level, then round numbers clear of it.
    if (i != 0 && (stage % every != 0 || static_cast<int>(i) * 2 <= every)) continue;
    Say(cr, kLeft + (static_cast<double>(i) + 0.5) * slot, bottom + 26, std::to_string(stage), 19,
        false, 0.5);
  }
  SetColor(cr, 0x3a4050);
  Say(cr, (kLeft + kRight) / 2, bottom + 56, chart.level_axis, 20, false, 0.5);
  if (!panel.note.empty()) {
    SetColor(cr, kFail);
    Say(cr, kLeft, bottom + 56, panel.note, 20, true);
  }
}

ChartPanel Panel(std::string title, std::string value_axis, std::vector<ChartSeries> series) {
  ChartPanel panel;
  panel.title = std::move(title);
  panel.value_axis = std::move(value_axis);
  panel.series = std::move(series);
  return panel;
}

}  // namespace

ReportChart PlanReport(const std::vector<LevelFigures>& levels, int players) {
  ReportChart chart;
  if (levels.empty()) return chart;
  chart.title = "Play report: " + std::to_string(players) +
                (players == 1 ? " player" : " players") + ", levels " +
                std::to_string(levels.front().stage) + " to " + std::to_string(levels.back().stage);
  // Every level from the first to the last has its slot, played or not.
  for (int stage = levels.front().stage; stage <= levels.back().stage; ++stage)
    chart.stages.push_back(stage);
  const auto per_level = [&](const std::function<double(const LevelFigures&)>& value) {
    std::vector<double> values(chart.stages.size(), 0.0);
    for (const LevelFigures& level : levels)
      values[static_cast<std::size_t>(level.stage - chart.stages.front())] = value(level);
    return values;
  };
  const auto any = [](const std::vector<double>& values) {
    return std::any_of(values.begin(), values.end(), [](double v) { return v != 0; });
  };
  const auto finish = [&](ChartPanel panel) {
    std::erase_if(panel.series, [&](const ChartSeries& s) { return !any(s.values); });
    panel.legend = panel.series.size() > 1;
    FitScale(panel);
    chart.panels.push_back(std::move(panel));
  };

  finish(Panel("Players who reached each level", "Players",
               {{"Players", ChartSeries::Kind::kBars,
                 per_level([](const LevelFigures& l) { return double(l.players); }), kFunnel}}));
  finish(Panel("Fails and retries per level", "Attempts",
               {{"Fails", ChartSeries::Kind::kBars,
                 per_level([](const LevelFigures& l) { return double(l.fails); }), kFail},
                {"Retries", ChartSeries::Kind::kBars,
                 per_level([](const LevelFigures& l) { return double(l.retries); }), kRetry}}));
  finish(
      Panel("Coins earned and spent at each level", "Coins",
            {{"Earned", ChartSeries::Kind::kBars,
              per_level([](const LevelFigures& l) { return double(l.coins_earned); }), kEarned},
             {"Spent (below zero)", ChartSeries::Kind::kBars,
              per_level([](const LevelFigures& l) { return -double(l.coins_spent); }), kSpent}}));
  // The running balance has a scale of its own, so it is a chart of its own.
  std::vector<double> balance =
      per_level([](const LevelFigures& l) { return double(l.coins_earned - l.coins_spent); });
  double held = 0, lowest = 0;
  for (double& v : balance) {
    held += v;
    v = held;
    lowest = std::min(lowest, held);
  }
  ChartPanel balance_panel = Panel("Coins held after each level (all players)", "Coins held",
                                   {{"Coins held", ChartSeries::Kind::kLine, balance, kBalance}});
  if (lowest < 0) balance_panel.note = "The balance went below zero: " + Thousands(lowest);
  finish(std::move(balance_panel));
  return chart;
}

namespace {

platform::Status DrawOnce(const std::vector<LevelFigures>& levels, int players,
                          const std::filesystem::path& png) {
  const ReportChart chart = PlanReport(levels, players);
  const int height = static_cast<int>(kTop + static_cast<double>(chart.panels.size()) *
                                                 (kPanelHeight + kPanelGap));
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, height), cairo_surface_destroy);
  std::unique_ptr<cairo_t, decltype(&cairo_destroy)> context(cairo_create(surface.get()),
                                                             cairo_destroy);
  cairo_t* cr = context.get();
  SetColor(cr, 0xffffff);
  cairo_paint(cr);
  SetColor(cr, 0x1d2230);
  Say(cr, kLeft, 58, chart.title, 34, true);
  double top = kTop + 60;
  for (const ChartPanel& panel : chart.panels) {
    DrawPanel(cr, chart, panel, top);
    top += kPanelHeight + kPanelGap;
  }
  cairo_surface_flush(surface.get());
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS)
    return platform::Error{std::string("drawing the report: ") +
                           cairo_status_to_string(cairo_status(cr))};
  const cairo_status_t written = cairo_surface_write_to_png(surface.get(), png.c_str());
  if (written != CAIRO_STATUS_SUCCESS)
    return platform::Error{png.string() + ": cannot write: " + cairo_status_to_string(written)};
  return {};
}

}  // namespace

platform::Status DrawReport(const std::vector<LevelFigures>& levels, int players,
                            const std::filesystem::path& png) {
  if (levels.empty()) return platform::Error{"no level was started in the files read"};
  platform::Status drawn = DrawOnce(levels, players, png);
  // A report is drawn once a run: Cairo's font caches and fontconfig's configuration go with
  // it, so nothing stays held at exit.
  cairo_debug_reset_static_data();
  FcFini();
  return drawn;
}

}  // namespace playreport
