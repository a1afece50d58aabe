#include "platform/backends/gl/frame_loop.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/render/render_world.h"
#include "platform/services/services.h"
#include "platform/store/store.h"

namespace platform {

FrameLoop::FrameLoop(Engine& engine, GlRenderer& renderer, FrameLoopOptions options)
    : engine_(engine),
      renderer_(renderer),
      options_(std::move(options)),
      // A fixed step draws the same pictures each run: auto draws them at high.
      quality_(options_.quality.automatic && options_.fixed_step ? QualityLevel::kHigh
                                                                 : options_.quality.level),
      governor_(quality_),
      governed_(options_.quality.automatic && !options_.fixed_step) {
  renderer_.SetQuality(SettingsFor(quality_));
}

bool FrameLoop::Setup(const std::function<bool(Engine&)>& setup) {
  return !setup || setup(engine_);
}

double FrameLoop::Period() const {
  const FramePacing pacing = engine_.Pacing();
  return pacing.target_frame_rate > 0 ? 1.0 / pacing.target_frame_rate : 0.0;
}

void FrameLoop::Frame(double now, glm::ivec2 pixels) {
  const double period = Period();
  double elapsed = 0;
  if (options_.fixed_step)
    elapsed = period > 0 ? period : 1.0 / 60;
  else if (last_ >= 0)
    elapsed = now - last_;
  last_ = now;
  last_size_ = pixels;
  if (options_.script) {
    options_.script->Feed(script_time_, engine_.GetInput());
    script_time_ += elapsed;
  }
  frame_start_ = now;
  before_simulation_ = ThreadCpuSeconds();
  engine_.Frame(static_cast<float>(elapsed));
  before_drawing_ = ThreadCpuSeconds();
  ++frames_drawn_;
  if (frames_drawn_ < options_.first_drawn_frame) {
    after_drawing_ = before_drawing_;
    return;
  }
  renderer_.Render(engine_.System<RenderWorld>(), pixels);
  after_drawing_ = ThreadCpuSeconds();
  draw_calls_ += renderer_.Stats().draw_calls;
  triangles_ += renderer_.Stats().triangles;
  draw_calls_max_ = std::max<std::int64_t>(draw_calls_max_, renderer_.Stats().draw_calls);
}

void FrameLoop::EndFrame(double now) {
  timings_.Add(before_drawing_ - before_simulation_, after_drawing_ - before_drawing_,
               ThreadCpuSeconds() - after_drawing_);
  frames_wall_ += now - frame_start_;
  const double period = Period();
  if (governed_ && frames_drawn_ > 1 &&
      governor_.AddFrame(now - frame_start_, period > 0 ? period : 1.0 / 60)) {
    quality_ = governor_.Level();
    renderer_.SetQuality(SettingsFor(quality_));
    // The next run starts where this one settles.
    Services::Of(engine_).GetStore().SetText(kQualityKey, StoredQuality({true, quality_}));
    if (options_.report_timings)
      std::fprintf(stderr, "skidlane: quality steps to %s after frame %d\n",
                   QualityName(quality_).c_str(), frames_drawn_);
  }
}

void FrameLoop::FirstFrameShown() {
  if (first_frame_ < 0) first_frame_ = SecondsSinceProcessStart();
}

int FrameLoop::Finish(int code, bool presented) const {
  if (!options_.report_timings) return code;
  timings_.Report(first_frame_, presented ? "presented" : "drawn (screenshot runs present none)",
                  last_size_, true);
  if (const int frames = std::max(frames_drawn_, 1); frames_drawn_ > 0)
    std::fprintf(stderr,
                 "skidlane: quality %s%s (3D at %dx%d): %.1f draw calls per frame (max %lld), "
                 "%.0f triangles, %.1f ms of wall time per frame\n",
                 QualityName(quality_).c_str(), options_.quality.automatic ? " (auto)" : "",
                 renderer_.SceneSize().x, renderer_.SceneSize().y,
                 static_cast<double>(draw_calls_) / frames, static_cast<long long>(draw_calls_max_),
                 static_cast<double>(triangles_) / frames, frames_wall_ / frames * 1e3);
  return code;
}

}  // namespace platform
