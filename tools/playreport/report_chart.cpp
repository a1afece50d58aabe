#include "tools/playreport/report_chart.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "platform/render/bitmap.h"
#include "tools/levelcheck/canvas.h"

namespace playreport {
namespace {

using levelcheck::Canvas;
using platform::Color;
using platform::Vector2;

constexpr int kWidth = 1600, kHeight = 1240;
constexpr float kLeft = 120, kRight = kWidth - 110;
constexpr int kTextScale = 2;
const Color kBackground{0.12f, 0.13f, 0.16f};
const Color kGrid{0.27f, 0.29f, 0.34f};
const Color kInk{0.9f, 0.92f, 0.95f};
const Color kMuted{0.6f, 0.63f, 0.7f};
const Color kFunnel{0.3f, 0.66f, 1.0f};
const Color kFail{0.95f, 0.33f, 0.3f};
const Color kRetry{1.0f, 0.7f, 0.25f};
const Color kEarned{1.0f, 0.8f, 0.2f};
const Color kSpent{0.7f, 0.45f, 1.0f};
const Color kBalance{0.45f, 0.95f, 0.6f};

// A round step for axis labels: 1, 2 or 5 times a power of ten, about max / 4.
double NiceStep(double max) {
  if (max <= 0) return 1;
  const double rough = max / 4;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * power >= rough) return std::max(1.0, m * power);
  return std::max(1.0, 10 * power);
}

std::string Number(double value) {
  return std::to_string(static_cast<long long>(std::llround(value)));
}

struct Panel {
  float top, bottom;  // pixels, y down
  double min, max;    // value range on the left axis
  float Y(double value) const {
    return bottom - static_cast<float>((value - min) / (max - min)) * (bottom - top);
  }
};

class Chart {
 public:
  Chart(const std::vector<LevelFigures>& levels)
      : canvas_(kWidth, kHeight, kBackground),
        first_(levels.front().stage),
        count_(levels.back().stage - levels.front().stage + 1) {}

  Canvas& Draw() { return canvas_; }
  float Slot() const { return (kRight - kLeft) / static_cast<float>(count_); }
  float X(int stage) const { return kLeft + static_cast<float>(stage - first_) * Slot(); }

  void Text(float x, float y, const std::string& text, Color color, int scale = kTextScale) {
    canvas_.Text({x, y}, text, scale, color);
  }
  void TextRight(float x, float y, const std::string& text, Color color) {
    Text(x - static_cast<float>(Canvas::TextWidth(text, kTextScale)), y, text, color);
  }

  // Title, horizontal grid with left labels, level numbers under the axis.
  void Frame(const Panel& panel, const std::string& title) {
    Text(kLeft, panel.top - 34, title, kInk);
    const double step = NiceStep(std::max(std::abs(panel.max), std::abs(panel.min)));
    for (double v = std::ceil(panel.min / step) * step; v <= panel.max + 1e-9; v += step) {
      const float y = panel.Y(v);
      canvas_.Line({kLeft, y}, {kRight, y}, v == 0 ? 2.0f : 1.0f, kGrid);
      TextRight(kLeft - 10, y - 7, Number(v), kMuted);
    }
    const int every = static_cast<int>(NiceStep(count_ * 4.0 / 10));  // about ten labels
    for (int stage = first_; stage < first_ + count_; ++stage) {
      if (stage != first_ && stage % every != 0) continue;
      const std::string label = std::to_string(stage);
      const float x =
          X(stage) + Slot() / 2 - static_cast<float>(Canvas::TextWidth(label, kTextScale)) / 2;
      Text(x, panel.bottom + 8, label, kMuted);
    }
  }

  void Bar(float x0, float x1, float y0, float y1, Color color) {
    if (std::abs(y1 - y0) < 1) y1 = y0 - (y1 <= y0 ? 1.0f : -1.0f);
    canvas_.FillConvex({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, color);
  }

  void Legend(float x, float y, const std::vector<std::pair<std::string, Color>>& keys) {
    for (const auto& [label, color] : keys) {
      Bar(x, x + 18, y + 14, y, color);
      Text(x + 26, y, label, kInk);
      x += 26 + static_cast<float>(Canvas::TextWidth(label, kTextScale)) + 30;
    }
  }

 private:
  Canvas canvas_;
  int first_, count_;
};

}  // namespace

platform::Status DrawReport(const std::vector<LevelFigures>& levels, int players,
                            const std::filesystem::path& png) {
  if (levels.empty()) return platform::Error{"no level was started in the files read"};
  Chart chart(levels);
  const auto max_of = [&](const std::function<double(const LevelFigures&)>& value) {
    double max = 0;
    for (const LevelFigures& level : levels) max = std::max(max, value(level));
    return max;
  };
  const float slot = chart.Slot();
  const float gap = std::min(4.0f, slot * 0.15f);

  chart.Text(kLeft, 24,
             "PLAY REPORT: " + std::to_string(players) +
                 (players == 1 ? " PLAYER - " : " PLAYERS - ") + "LEVELS " +
                 std::to_string(levels.front().stage) + " TO " +
                 std::to_string(levels.back().stage),
             kInk, 3);

  // The funnel: players who started each level.
  const Panel funnel{120, 400, 0, std::max(1.0, static_cast<double>(players))};
  chart.Frame(funnel, "PLAYERS WHO REACHED EACH LEVEL");
  for (const LevelFigures& level : levels) {
    const float x = chart.X(level.stage);
    chart.Bar(x + gap, x + slot - gap, funnel.Y(0), funnel.Y(level.players), kFunnel);
  }

  // Fails and retries, side by side in each level's slot.
  const double worst = max_of([](const LevelFigures& l) { return std::max(l.fails, l.retries); });
  const Panel trouble{490, 770, 0, std::max(1.0, worst * 1.1)};
  chart.Frame(trouble, "FAILS AND RETRIES PER LEVEL");
  chart.Legend(kRight - 420, trouble.top - 34, {{"FAILS", kFail}, {"RETRIES", kRetry}});
  for (const LevelFigures& level : levels) {
    const float x = chart.X(level.stage), mid = x + slot / 2;
    if (level.fails > 0) chart.Bar(x + gap, mid, trouble.Y(0), trouble.Y(level.fails), kFail);
    if (level.retries > 0)
      chart.Bar(mid, x + slot - gap, trouble.Y(0), trouble.Y(level.retries), kRetry);
  }

  // Coins: earned above the zero line, spent below, the running balance on its own scale.
  const double earned = max_of([](const LevelFigures& l) { return double(l.coins_earned); });
  const double spent = max_of([](const LevelFigures& l) { return double(l.coins_spent); });
  const double reach = std::max({earned, spent, 1.0}) * 1.1;
  const Panel coins{860, 1180, spent > 0 ? -reach : 0, reach};
  chart.Frame(coins, "COINS EARNED AND SPENT AT EACH LEVEL");
  chart.Legend(kRight - 640, coins.top - 34,
               {{"EARNED", kEarned}, {"SPENT", kSpent}, {"BALANCE", kBalance}});
  std::vector<Vector2> balance_line;
  long long balance = 0, balance_max = 1, balance_min = 0;
  for (const LevelFigures& level : levels) {
    balance += level.coins_earned - level.coins_spent;
    balance_max = std::max(balance_max, balance);
    balance_min = std::min(balance_min, balance);
  }
  const Panel balance_axis{coins.top, coins.bottom, spent > 0 ? -double(balance_max) * 1.1 : 0,
                           double(balance_max) * 1.1};
  balance = 0;
  for (const LevelFigures& level : levels) {
    const float x = chart.X(level.stage);
    if (level.coins_earned > 0)
      chart.Bar(x + gap, x + slot - gap, coins.Y(0), coins.Y(double(level.coins_earned)), kEarned);
    if (level.coins_spent > 0)
      chart.Bar(x + gap, x + slot - gap, coins.Y(0), coins.Y(-double(level.coins_spent)), kSpent);
    balance += level.coins_earned - level.coins_spent;
    balance_line.push_back({x + slot / 2, balance_axis.Y(double(balance))});
  }
  if (balance_line.size() > 1)
    chart.Draw().Polyline(balance_line, 3, kBalance);
  else
    chart.Draw().Disc(balance_line.front(), 4, kBalance);
  // Right-hand labels for the balance scale.
  for (double v : {0.0, double(balance_max)}) {
    const float y = balance_axis.Y(v);
    chart.Text(kRight + 10, y - 7, Number(v), kBalance);
  }
  if (balance_min < 0) {
    const std::string note = "BALANCE WENT BELOW 0: " + std::to_string(balance_min);
    chart.Text(kLeft, coins.bottom + 30, note, kFail);
  }
  return platform::WritePng(png, chart.Draw().Image());
}

}  // namespace playreport
