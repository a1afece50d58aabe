/*
 * Takes CPU time and process age from the system's clocks and /proc, and gathers per-frame times
 * in seconds that are printed to stderr in milliseconds. Add keeps the first frame apart and sums
 * the later ones, so Report averages over one frame less than were added. The caller does the
 * measuring; the accumulator reads no clock itself.
 */
#include "platform/core/frame_stats.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace platform {
namespace {

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  // An even count yields the upper of the two middle values: with 4 values the index is 2, the
  // third smallest. The vector is a copy because nth_element reorders it.
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

}  // namespace

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double SecondsSinceProcessStart() {
  std::ifstream stat("/proc/self/stat");
  std::string text;
  std::getline(stat, text);
  // The program name stands in parentheses and may itself hold spaces or ')', so fields are
  // counted from the last ')'.
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  // Field 22, the start time in clock ticks after boot; the text after ')' begins at field 3.
  for (int i = 3; i <= 22 && fields >> field; ++i) {
  }
  long long ticks = 0;
  if (std::from_chars(field.data(), field.data() + field.size(), ticks).ec != std::errc())
    return -1;
  timespec boot{};
  // The boot-time clock also runs during suspend, as the start ticks do. At 100 ticks per second,
  // 250 ticks mean 2.5 s after boot.
  clock_gettime(CLOCK_BOOTTIME, &boot);
  const double now = static_cast<double>(boot.tv_sec) + static_cast<double>(boot.tv_nsec) * 1e-9;
  return now - static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void FrameTimings::Add(double simulation, double drawing, double presenting) {
  // The first frame leaves the sums, the maxima and totals_ untouched, so it cannot skew the
  // figures of the later frames.
  if (frames_++ == 0) {
    first_simulation_ = simulation;
    first_drawing_ = drawing;
    first_presenting_ = presenting;
    return;
  }
  simulation_ += simulation;
  drawing_ += drawing;
  presenting_ += presenting;
  // The largest sum of one frame, which can be less than the separate maxima added up, as those
  // may come from different frames.
  total_max_ = std::max(total_max_, simulation + drawing + presenting);
  totals_.push_back(simulation + drawing + presenting);
  simulation_max_ = std::max(simulation_max_, simulation);
  drawing_max_ = std::max(drawing_max_, drawing);
}

void FrameTimings::Report(double first_frame, const char* first_frame_was, glm::ivec2 size,
                          bool drawing) const {
  if (first_frame >= 0)
    std::fprintf(stderr, "skidlane: first frame %s %.3f s after the process started\n",
                 first_frame_was, first_frame);
  if (frames_ == 0) return;
  const std::string at =
      size.x > 0 ? " at " + std::to_string(size.x) + "x" + std::to_string(size.y) : std::string();
  if (drawing)
    std::fprintf(stderr,
                 "skidlane: CPU per frame%s: first frame simulation %.3f ms, draw lists %.3f ms, "
                 "presenting %.3f ms\n",
                 at.c_str(), first_simulation_ * 1e3, first_drawing_ * 1e3,
                 first_presenting_ * 1e3);
  else
    std::fprintf(stderr, "skidlane: CPU per frame%s: first frame simulation %.3f ms\n", at.c_str(),
                 first_simulation_ * 1e3);
  // With a single frame `rest` would be 0 and the averages below would divide by it.
  if (frames_ < 2) return;
  const int rest = frames_ - 1;
  if (drawing)
    std::fprintf(stderr,
                 "skidlane: then over %d frames: simulation %.3f ms (max %.3f), draw lists "
                 "%.3f ms (max %.3f), presenting %.3f ms; main thread %.3f ms per frame "
                 "(median %.3f, max %.3f)\n",
                 rest, simulation_ / rest * 1e3, simulation_max_ * 1e3, drawing_ / rest * 1e3,
                 drawing_max_ * 1e3, presenting_ / rest * 1e3,
                 (simulation_ + drawing_ + presenting_) / rest * 1e3, Median(totals_) * 1e3,
                 total_max_ * 1e3);
  else
    std::fprintf(stderr, "skidlane: then over %d frames: simulation %.3f ms (max %.3f)\n", rest,
                 simulation_ / rest * 1e3, simulation_max_ * 1e3);
}

}  // namespace platform
