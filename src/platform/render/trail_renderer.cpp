#include "platform/render/trail_renderer.h"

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
      .Field("offset", &TrailRenderer::offset);
}

std::string TrailRenderer::CheckFields() const {
  if (!(time > 0)) return "time must be above 0";
  if (width < 0 || end_width < 0) return "widths must not be negative";
  if (min_vertex_distance < 0) return "min_vertex_distance must not be negative";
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
  if (points_.empty() || break_next_ ||
      glm::distance(points_.back().position, position) >= min_vertex_distance) {
    points_.push_back({position, now, break_next_ || points_.empty()});
    break_next_ = false;
    if (points_.size() > kMaxPoints) points_.pop_front();
  }
}

SKIDLANE_COMPONENT(TrailRenderer);

}  // namespace platform
