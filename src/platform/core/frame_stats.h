// Clocks and per-frame CPU figures for `--stats`, in the window and headless alike.
//
//   FrameTimings timings;
//   const double before = ThreadCpuSeconds();
//   engine.Frame(dt);
//   timings.Add(ThreadCpuSeconds() - before, drawing_seconds);   // drawing 0 when headless
//   timings.Report(first_frame, /*presented=*/true, size, /*drawing=*/true);
#pragma once

#include <glm/vec2.hpp>
#include <vector>

namespace platform {

// CPU seconds the calling thread has used.
double ThreadCpuSeconds();
// Seconds since the kernel started this process (so loading the program counts too); -1 where
// /proc cannot tell.
double SecondsSinceProcessStart();

// CPU time of the main thread per frame: the simulation (one engine frame), the building and
// submission of the draw lists, and presenting (the blit to the window and the swap, where a
// software GL finishes the frame and copies it out). The first frame counts apart: it uploads
// every picture and, on a software GL, compiles the shaders.
class FrameTimings {
 public:
  void Add(double simulation, double drawing, double presenting = 0);
  // To stderr. `first_frame` < 0 leaves the first frame's time out; `size` 0 leaves it out.
  void Report(double first_frame, const char* first_frame_was, glm::ivec2 size, bool drawing) const;
  int Frames() const { return frames_; }

 private:
  int frames_ = 0;
  double first_simulation_ = 0, first_drawing_ = 0, first_presenting_ = 0;
  double simulation_ = 0, drawing_ = 0, simulation_max_ = 0, drawing_max_ = 0;
  double presenting_ = 0, total_max_ = 0;
  std::vector<double> totals_;  // each frame's main-thread time after the first, for the median
};

}  // namespace platform
