#include "platform/render/effect_mesh.h"

#include <algorithm>
#include <cstddef>

#include "platform/render/particle_emitter.h"
#include "platform/render/trail_renderer.h"

namespace platform {

void AppendTrailRibbon(const TrailRenderer& trail, const EffectView& view,
                       std::vector<EffectVertex>& out) {
  const std::deque<TrailPoint>& points = trail.Points();
  if (points.empty()) return;
  // The ribbon reaches the object itself while it emits: one more sample past the last point.
  const Vector3 head = trail.HeadPosition();
  const bool reaches_head = trail.emitting && glm::distance(points.back().position, head) > 1e-4f;
  const std::size_t total = points.size() + (reaches_head ? 1 : 0);
  if (total < 2) return;
  const auto position = [&](std::size_t i) {
    return i < points.size() ? points[i].position : head;
  };
  const auto starts_segment = [&](std::size_t i) {
    return i < points.size() && points[i].starts_segment;
  };

  const bool flat = trail.alignment == TrailAlignment::kFlat;
  thread_local std::vector<float> along_scratch;
  // Flat tracks sit just above the road so they do not fight with it for depth.
  const Vector3 lift = flat ? Vector3(0, 0.02f, 0) : Vector3(0);
  std::size_t begin = 0;
  while (begin < total) {
    std::size_t end = begin + 1;
    while (end < total && !starts_segment(end)) ++end;
    Vector3 previous_left(0), previous_right(0);
    Vector4 previous_color(0);
    float previous_age = 0;
    // The ends fade out over one width instead of stopping square: the oldest end always, the
    // newest where the segment no longer reaches the object.
    const bool open_end = end == total && reaches_head;
    const float cap = std::max(trail.width, 1e-3f);
    std::vector<float>& along = along_scratch;
    along.assign(1, 0.0f);
    for (std::size_t i = begin + 1; i < end; ++i)
      along.push_back(along.back() + glm::distance(position(i - 1), position(i)));
    for (std::size_t i = begin; i < end; ++i) {
      const Vector3 at = position(i);
      const float age = i < points.size() ? trail.AgeOf(points[i]) : 0.0f;
      Vector3 tangent = position(std::min(i + 1, end - 1)) - position(i > begin ? i - 1 : begin);
      if (glm::length(tangent) < 1e-6f) tangent = view.forward;
      tangent = glm::normalize(tangent);
      Vector3 side =
          flat ? glm::cross(Vector3(0, 1, 0), tangent) : glm::cross(tangent, view.position - at);
      if (glm::length(side) < 1e-6f) side = view.right;
      side = glm::normalize(side);
      const float flicker = trail.FlickerAt(age);
      const Vector3 centre = at + side * (i < points.size() ? trail.ThrowOf(points[i]) : 0.0f);
      side *= trail.WidthAt(age) * 0.5f * flicker;
      const Vector3 left = centre - side + lift, right = centre + side + lift;
      Vector4 color = trail.ColorAt(age).ToVector();
      const float from_start = along[i - begin], to_end = along.back() - along[i - begin];
      const float ends = Clamp01(from_start / cap) * (open_end ? 1.0f : Clamp01(to_end / cap));
      color.w *= flicker * ends;
      if (i > begin) {
        const EffectVertex a{previous_left, previous_color, {previous_age, 0}};
        const EffectVertex b{previous_right, previous_color, {previous_age, 1}};
        const EffectVertex c{right, color, {age, 1}};
        const EffectVertex d{left, color, {age, 0}};
        out.insert(out.end(), {a, b, c, a, c, d});
      }
      previous_left = left;
      previous_right = right;
      previous_color = color;
      previous_age = age;
    }
    begin = end;
  }
}

void AppendParticleBillboards(const ParticleEmitter& emitter, const EffectView& view, float share,
                              std::vector<EffectVertex>& out) {
  if (emitter.Particles().empty()) return;
  struct Billboard {
    Vector3 centre;
    float half;
    Vector4 color;
    float depth;
  };
  std::vector<Billboard> billboards;
  billboards.reserve(emitter.Particles().size());
  const Matrix4 to_world = emitter.GetTransform().LocalToWorld();
  share = std::clamp(share, 0.0f, 1.0f);
  float owed = 0;
  for (const Particle& particle : emitter.Particles()) {
    owed += share;
    if (owed < 1 - 1e-4f) continue;
    owed -= 1;
    const Vector3 centre =
        emitter.world_space ? particle.position : Vector3(to_world * Vector4(particle.position, 1));
    billboards.push_back({centre, emitter.SizeOf(particle) * 0.5f,
                          emitter.ColorOf(particle).ToVector(),
                          glm::dot(centre - view.position, view.forward)});
  }
  if (!emitter.additive)
    std::stable_sort(billboards.begin(), billboards.end(),
                     [](const Billboard& a, const Billboard& b) { return a.depth > b.depth; });
  for (const Billboard& b : billboards) {
    if (b.depth <= 0 || b.half <= 0) continue;
    const Vector3 r = view.right * b.half, u = view.up * b.half;
    const EffectVertex v0{b.centre - r - u, b.color, {0, 0}};
    const EffectVertex v1{b.centre + r - u, b.color, {1, 0}};
    const EffectVertex v2{b.centre + r + u, b.color, {1, 1}};
    const EffectVertex v3{b.centre - r + u, b.color, {0, 1}};
    out.insert(out.end(), {v0, v1, v2, v0, v2, v3});
  }
}

}  // namespace platform
