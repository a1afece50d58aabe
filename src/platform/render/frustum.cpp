#include "platform/render/frustum.h"

#include <algorithm>
#include <cmath>

namespace platform {

Frustum Frustum::Of(const Matrix4& m) {
  // A point is inside when -w <= x, y, z <= w in clip space: each bound is a plane made of the
  // matrix's fourth row plus or minus one of the others.
  const auto row = [&](int i) { return Vector4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  const Vector4 w = row(3);
  Frustum f;
  for (int axis = 0; axis < 3; ++axis) {
    f.planes_[axis * 2] = w + row(axis);
    f.planes_[axis * 2 + 1] = w - row(axis);
  }
  for (Vector4& p : f.planes_) {
    const float length = glm::length(Vector3(p));
    if (length > 0) p /= length;
  }
  return f;
}

bool Frustum::MaySee(const Vector3& centre, float radius) const {
  for (const Vector4& p : planes_)
    if (glm::dot(Vector3(p), centre) + p.w < -radius) return false;
  return true;
}

void MeshBounds(const Matrix4& model, Vector3& centre, float& radius) {
  centre = Vector3(model[3]);
  const float longest = std::max({glm::length(Vector3(model[0])), glm::length(Vector3(model[1])),
                                  glm::length(Vector3(model[2]))});
  radius = longest * 0.8660254f;  // half the unit cube's diagonal
}

bool BoxMaySee(const Vector3& low, const Vector3& high, const Matrix4& frame, const Frustum& seen) {
  const Vector3 centre(frame * Vector4((low + high) * 0.5f, 1));
  const float longest = std::max({glm::length(Vector3(frame[0])), glm::length(Vector3(frame[1])),
                                  glm::length(Vector3(frame[2]))});
  return seen.MaySee(centre, glm::length(high - low) * 0.5f * longest);
}

}  // namespace platform
