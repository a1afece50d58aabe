// A ribbon that follows its object: every frame while emitting, the object's scene position is
// sampled (a new point once it has moved min_vertex_distance); points fade out over `time`
// seconds of game time. Wheel tracks and the trail effects of the garage are these.
//
//   {"type": "TrailRenderer", "time": 0.6, "width": 0.35, "end_width": 0.05,
//    "start_color": "#ffffffcc", "end_color": "#ffffff00", "alignment": "flat",
//    "min_vertex_distance": 0.1, "emitting": true, "additive": false, "offset": [0, -0.3, 0],
//    "texture": "", "zigzag": 0, "flicker": 0, "min_speed": 0}
//
//   trail->emitting = false;   // stops drawing; the part already drawn stays and fades
//   trail->Clear();            // removes the part already drawn
//
// `offset` is added in scene space to each sampled position, so an effect held at a wheel's axle
// lays its track on the road below it, however the wheel turns.
//
// `texture` is laid across the ribbon (its rows from one edge to the other, the same along the
// length), so a ribbon can carry bands or a bright core; it replaces the soft edges. `zigzag`
// throws every other point this far to one side and the rest to the other (a bolt); `flicker`
// (0..1) lets width and brightness waver along the ribbon and over time (flames).
//
// Sampling runs in OnFrame on every backend, so headless tests can read Points(). A pause in
// emitting (or a deactivation) starts a new segment: no ribbon bridges the gap. A segment's
// first point keeps up with the object until it moves on, so a ribbon that starts after a wait
// does not begin with a quad faded from the wait's age; while the object is slower than
// `min_speed` that point follows it too, so a car turning on the spot to aim lays no hook.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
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
  std::uint32_t serial = 0;     // counts the points sampled; sets the side a zigzag throws it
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
  std::string texture;    // name under content/textures/, laid across; empty: soft edges
  float zigzag = 0;       // scene units each point is thrown sideways, alternately
  float flicker = 0;      // 0..1: how far width and brightness waver
  float min_speed = 0;    // scene units per second a segment needs to begin

  // Oldest first.
  const std::deque<TrailPoint>& Points() const { return points_; }
  void Clear();

  // Where the ribbon's head is now: the object's scene position plus `offset`.
  Vector3 HeadPosition() const;
  // 0 for a point sampled now, 1 for one at the end of its life.
  float AgeOf(const TrailPoint& point) const;
  float WidthAt(float age) const { return Lerp(width, end_width, Clamp01(age)); }
  Color ColorAt(float age) const;
  // Sideways throw of a point in scene units (zigzag), signed: + to the ribbon's right.
  float ThrowOf(const TrailPoint& point) const;
  // 1 - flicker .. 1: the share of width and brightness at `age` now.
  float FlickerAt(float age) const;

  void OnActivate() override;
  void OnDeactivate() override;
  void OnFrame() override;
  std::string CheckFields() const override;

 private:
  double Now() const;

  std::deque<TrailPoint> points_;
  bool break_next_ = true;
  std::uint32_t serial_ = 0;
  Vector3 last_head_{0};
  double last_time_ = -1;
};

}  // namespace platform
