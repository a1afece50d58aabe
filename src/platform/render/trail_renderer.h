// A ribbon that follows its object: every frame while emitting, the object's scene position is
// sampled (a new point once it has moved min_vertex_distance); points fade out over `time`
// seconds of game time. Wheel tracks and the trail effects of the garage are these.
//
//   {"type": "TrailRenderer", "time": 0.6, "width": 0.35, "end_width": 0.05,
//    "start_color": "#ffffffcc", "end_color": "#ffffff00", "alignment": "flat",
//    "min_vertex_distance": 0.1, "emitting": true, "additive": false, "offset": [0, -0.3, 0]}
//
//   trail->emitting = false;   // stops drawing; the part already drawn stays and fades
//   trail->Clear();            // removes the part already drawn
//
// `offset` is added in scene space to each sampled position, so an effect held at a wheel's axle
// lays its track on the road below it, however the wheel turns.
//
// Sampling runs in OnFrame on every backend, so headless tests can read Points(). A pause in
// emitting (or a deactivation) starts a new segment: no ribbon bridges the gap.
#pragma once

#include <cstddef>
#include <deque>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/template.h"

namespace platform {

enum class TrailAlignment {
  kView,  // the ribbon turns its face to the camera
  kFlat,  // the ribbon lies flat, facing scene up (tracks on the road)
};

template <>
struct EnumNames<TrailAlignment> {
  static std::vector<std::string_view> Get() { return {"view", "flat"}; }
};

struct TrailPoint {
  Vector3 position;
  double time = 0;              // game time it was sampled
  bool starts_segment = false;  // not joined to the point before
};

class TrailRenderer : public Component {
 public:
  static constexpr std::size_t kMaxPoints = 4096;  // a safety cap; time limits it long before

  static void Fields(FieldSet<TrailRenderer>& f);

  float time = 0.5f;    // seconds a point lives
  float width = 0.3f;   // at the newest point, scene units
  float end_width = 0;  // at the oldest
  Color start_color{1, 1, 1, 1};
  Color end_color{1, 1, 1, 0};
  float min_vertex_distance = 0.1f;
  bool emitting = true;
  TrailAlignment alignment = TrailAlignment::kView;
  bool additive = false;  // adds light instead of covering (glowing trails)
  Vector3 offset{0};      // scene space, added to the sampled position

  // Oldest first.
  const std::deque<TrailPoint>& Points() const { return points_; }
  void Clear();

  // Where the ribbon's head is now: the object's scene position plus `offset`.
  Vector3 HeadPosition() const;
  // 0 for a point sampled now, 1 for one at the end of its life.
  float AgeOf(const TrailPoint& point) const;
  float WidthAt(float age) const { return Lerp(width, end_width, Clamp01(age)); }
  Color ColorAt(float age) const;

  void OnActivate() override;
  void OnDeactivate() override;
  void OnFrame() override;
  std::string CheckFields() const override;

 private:
  double Now() const;

  std::deque<TrailPoint> points_;
  bool break_next_ = true;
};

}  // namespace platform
