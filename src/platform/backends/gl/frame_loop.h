// The frame loop the windowed backends share: the desktop calls it from its own loop, the
// browser from its animation frames (which cannot block). One set of calls either way:
//
//   FrameLoop loop(engine, renderer, options);
//   if (!loop.Setup(setup)) ...                 // builds the scene once the context is up
//   each frame:  loop.Frame(now, pixels);       // input script, simulation, drawing
//                ... present ...;  loop.EndFrame(now_after_present);
//   after a pause: loop.Resume(now);            // the paused time is not simulated
//   return loop.Finish(code);                   // the timings report, when asked for
//
// Auto quality follows the frame's working time (without the wait for its turn) against the
// display's budget, starting where the choice says (low, or where the last run settled) and
// keeping each step in the settings store; a fixed step (screenshots) advances 1 / target
// frame rate per frame and draws auto at high throughout.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/backends/gl/gl_renderer.h"
#include "platform/core/engine.h"
#include "platform/core/frame_stats.h"
#include "platform/core/touch_script.h"
#include "platform/render/quality.h"

namespace platform {

struct FrameLoopOptions {
  QualityChoice quality;
  std::optional<TouchScript> script;  // touches replayed from the first frame on
  bool fixed_step = false;            // each frame advances one period, whatever the clock
  bool report_timings = false;        // Finish prints the timings to stderr
  // Frames before this one (counting from 1) are simulated but not drawn: a picture of a late
  // moment costs its simulation only. 0: every frame is drawn.
  int first_drawn_frame = 0;
};

class FrameLoop {
 public:
  FrameLoop(Engine& engine, GlRenderer& renderer, FrameLoopOptions options);

  // Runs `setup` (may be empty) once; false when it fails.
  bool Setup(const std::function<bool(Engine&)>& setup);
  // One frame of `pixels` at `now` (seconds, any origin): simulated and drawn offscreen.
  void Frame(double now, glm::ivec2 pixels);
  // After the frame is presented (or read back): counts it and lets auto quality judge it.
  void EndFrame(double now);
  // The clock restarts at `now`: the time spent paused is not simulated.
  void Resume(double now) { last_ = now; }
  // Marks when the first frame reached the screen (for the report).
  void FirstFrameShown();
  // The report, when asked for; returns `code`.
  int Finish(int code, bool presented) const;

  // Frames run so far, drawn or (before first_drawn_frame) only simulated.
  int FramesDrawn() const { return frames_drawn_; }
  // 1 / the target frame rate the game asks for; 0: as fast as the display goes.
  double Period() const;
  QualityLevel Quality() const { return quality_; }
  bool Automatic() const { return governed_; }

 private:
  Engine& engine_;
  GlRenderer& renderer_;
  FrameLoopOptions options_;
  QualityLevel quality_;
  QualityGovernor governor_;
  bool governed_;
  FrameTimings timings_;
  std::int64_t draw_calls_ = 0, triangles_ = 0, draw_calls_max_ = 0;
  double frames_wall_ = 0;  // the frames' work from simulation to present
  double first_frame_ = -1;
  double script_time_ = 0;
  double last_ = -1;
  double frame_start_ = 0;
  double before_simulation_ = 0, before_drawing_ = 0, after_drawing_ = 0;
  glm::ivec2 last_size_{0};
  int frames_drawn_ = 0;
};

}  // namespace platform
