// Geometry of the built-in meshes, in the object's own units. Every shape fits the unit cube
// centred on the origin:
//   box       1 x 1 x 1
//   cylinder  diameter 1 across x and z, height 1 along y, capped
//   sphere    diameter 1
//   plane     1 x 1 in x and z at y = 0, seen from above (+y)
//   wedge     a ramp: full bottom (y = -0.5) and back (z = +0.5) faces, the slope rising from
//             the front bottom edge to the back top edge, so a car driving along +z climbs it
// Triangles wind counter-clockwise around their outward normal (right-hand rule).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/mesh_shape.h"

namespace platform {

struct MeshVertex {
  Vector3 position;
  Vector3 normal;
  Vector2 uv;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;  // three per triangle
};

// How finely round shapes are cut, for a renderer that has to draw less: full (32 segments
// around, 16 rings), medium (16, 8) or coarse (12, 6). Ordered from the cheapest.
enum class MeshDetail { kCoarse, kMedium, kFull };

// Built once per process and shared; safe to call from several threads.
const MeshData& BuiltInMesh(MeshShape shape, MeshDetail detail = MeshDetail::kFull);

}  // namespace platform
