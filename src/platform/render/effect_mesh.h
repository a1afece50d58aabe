// Triangles for the scene's effects: the ribbon of a TrailRenderer and the billboards of a
// ParticleEmitter. Built without a GPU, so a backend only uploads and draws them, and tests and
// benchmarks read the same vertices the screen shows.
//
//   const EffectView view{camera_position, right, up, forward};
//   std::vector<EffectVertex> vertices;
//   AppendTrailRibbon(trail, view, vertices);                    // one draw per trail
//   vertices.clear();
//   AppendParticleBillboards(emitter, view, share, vertices);    // one draw per emitter
//
// Positions are scene space, six vertices (two triangles) a quad. Ribbon uv: x the age of the
// point (0 new .. 1 at the end of its life), y 0 on the left edge .. 1 on the right; billboard
// uv 0..1 over the quad.
#pragma once

#include <vector>

#include "platform/core/math.h"

namespace platform {

class TrailRenderer;
class ParticleEmitter;

struct EffectVertex {
  Vector3 position;
  Vector4 color;
  Vector2 uv;
};

// The camera an effect faces: its scene position and unit axes.
struct EffectView {
  Vector3 position{0};
  Vector3 right{1, 0, 0};
  Vector3 up{0, 1, 0};
  Vector3 forward{0, 0, 1};
};

// Quads between consecutive points of each segment, from the oldest point to the object itself
// while it emits; width and colour follow each point's age (and its flicker), and each point
// sits thrown sideways by its zigzag. Both ends of a segment fade out over one width (not the
// end at the object while it emits). A segment of one point and an empty trail give nothing;
// no quad joins two segments.
void AppendTrailRibbon(const TrailRenderer& trail, const EffectView& view,
                       std::vector<EffectVertex>& out);

// One camera-facing quad per drawn particle, far to near unless the emitter adds light (order
// does not matter then). `share` 0..1 draws an even share of the particles (lower qualities);
// particles behind the camera or of no size are left out.
void AppendParticleBillboards(const ParticleEmitter& emitter, const EffectView& view, float share,
                              std::vector<EffectVertex>& out);

}  // namespace platform
