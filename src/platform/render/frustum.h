// The volume a view-projection matrix sees, for skipping what lies wholly outside it. Works for
// perspective cameras and for the light's orthographic shadow box alike.
//
//   const Frustum seen = Frustum::Of(projection * view);
//   if (!seen.MaySee(centre, radius)) continue;   // a bounding sphere in world units
//
// Conservative: a sphere that touches the volume counts as seen, so nothing that could show
// is skipped.
#pragma once

#include <array>

#include "platform/core/math.h"

namespace platform {

class Frustum {
 public:
  static Frustum Of(const Matrix4& view_projection);
  bool MaySee(const Vector3& centre, float radius) const;

 private:
  std::array<Vector4, 6> planes_{};  // xyz: inward normal (unit), w: offset
};

// The bounding sphere of a built-in mesh (which fits the unit cube) drawn with `model`.
void MeshBounds(const Matrix4& model, Vector3& centre, float& radius);

// Whether `seen` may see the box from `low` to `high`, given in the frame `frame` places in the
// world (a merged batch's bounds).
bool BoxMaySee(const Vector3& low, const Vector3& high, const Matrix4& frame, const Frustum& seen);

}  // namespace platform
