#include "platform/render/trail_renderer.h"

#include <cmath>
#include <numbers>

#include "platform/core/engine.h"
#include "platform/render/render_world.h"

namespace platform {

void TrailRenderer::Fields(FieldSet<TrailRenderer>& f) {
  f.Field("time", &TrailRenderer::time)
      .Field("width", &TrailRenderer::width)
      .Field("end_width", &TrailRenderer::end_width)
      .Field("start_color", &TrailRenderer::start_color)
      .Field("end_color", &TrailRenderer::end_color)
      .Field("min_vertex_distance", &TrailRenderer::min_vertex_distance)
      .Field("emitting", &TrailRenderer::emitting)
      .Field("alignment", &TrailRenderer::alignment)
      .Field("additive", &TrailRenderer::additive)
      .Field("offset", &TrailRenderer::offset)
      .Field("texture", &TrailRenderer::texture)
      .Field("zigzag", &TrailRenderer::zigzag)
      .Field("flicker", &TrailRenderer::flicker)
      .Field("min_speed", &TrailRenderer::min_speed);
}

std::string TrailRenderer::CheckFields() const {
  if (!(time > 0)) return "time must be above 0";
  if (width < 0 || end_width < 0) return "widths must not be negative";
  if (min_vertex_distance < 0) return "min_vertex_distance must not be negative";
  if (zigzag < 0 || min_speed < 0) return "zigzag and min_speed must not be negative";
  if (flicker < 0 || flicker > 1) return "flicker must be within 0..1";
  return {};
}

double TrailRenderer::Now() const {
  return GetEngine().GetTime().GameTime();
}

Vector3 TrailRenderer::HeadPosition() const {
  return GetTransform().Position() + offset;
}

void TrailRenderer::Clear() {
  points_.clear();
  break_next_ = true;
}

float TrailRenderer::AgeOf(const TrailPoint& point) const {
  return time > 0 ? Clamp01(static_cast<float>((Now() - point.time) / time)) : 1.0f;
}

Color TrailRenderer::ColorAt(float age) const {
  return Color::FromVector(glm::mix(start_color.ToVector(), end_color.ToVector(), Clamp01(age)));
}

float TrailRenderer::ThrowOf(const TrailPoint& point) const {
  if (zigzag <= 0) return 0;
  // Every other point to the other side, each kink a little longer or shorter than the last,
  // so the bolt does not look like a spring.
  const std::uint32_t hash = (point.serial * 2654435761u) >> 24;
  const float reach = 0.6f + 0.4f * static_cast<float>(hash) / 255.0f;
  return (point.serial % 2 == 0 ? 1.0f : -1.0f) * zigzag * reach;
}

float TrailRenderer::FlickerAt(float age) const {
  if (flicker <= 0) return 1;
  // Two waves running down the ribbon at unrelated rates: tongues that never repeat exactly.
  const double t = Now();
  const double a = static_cast<double>(age);
  const double wave = 0.5 + 0.25 * std::sin(2 * std::numbers::pi * (6.7 * t + 2.3 * a)) +
                      0.25 * std::sin(2 * std::numbers::pi * (4.3 * t - 3.9 * a + 0.37));
  return 1.0f - flicker * static_cast<float>(wave);
}

void TrailRenderer::OnActivate() {
  break_next_ = true;
  GetEngine().System<RenderWorld>().Add(this);
}

void TrailRenderer::OnDeactivate() {
  GetEngine().System<RenderWorld>().Remove(this);
}

void TrailRenderer::OnFrame() {
  const double now = Now();
  while (!points_.empty() && now - points_.front().time > time) points_.pop_front();
  if (!points_.empty()) points_.front().starts_segment = true;
  if (!emitting) {
    break_next_ = true;
    return;
  }
  const Vector3 position = HeadPosition();
  const double step = last_time_ >= 0 ? now - last_time_ : 0;
  const bool creeping =
      step > 0 && glm::distance(position, last_head_) < min_speed * static_cast<float>(step);
  last_head_ = position;
  last_time_ = now;
  if (!points_.empty() && !break_next_ && points_.back().starts_segment && creeping) {
    points_.back().position = position;
    points_.back().time = now;
  } else if (points_.empty() || break_next_ ||
             glm::distance(points_.back().position, position) >= min_vertex_distance) {
    points_.push_back({position, now, break_next_ || points_.empty(), serial_++});
    break_next_ = false;
    if (points_.size() > kMaxPoints) points_.pop_front();
  } else if (points_.back().starts_segment) {
    // Still waiting at the start of a segment: the point stays as new as the wait.
    points_.back().time = now;
  }
}

SKIDLANE_COMPONENT(TrailRenderer);

}  // namespace platform
