#include "platform/render/mesh_data.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

namespace {

// Volume by the divergence theorem: positive only for a closed mesh wound outward.
double SignedVolume(const MeshData& mesh) {
  double volume = 0;
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const Vector3 a = mesh.vertices[mesh.indices[i]].position;
    const Vector3 b = mesh.vertices[mesh.indices[i + 1]].position;
    const Vector3 c = mesh.vertices[mesh.indices[i + 2]].position;
    volume += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  return volume;
}

TEST(BuiltInMesh, ShapesFitTheUnitCubeAndWindOutward) {
  const double pi = 3.14159265358979;
  struct Case {
    MeshShape shape;
    const char* name;
    double volume;     // of the closed shape; 0 for the plane
    double tolerance;  // round shapes are polygons
    Vector3 low, high;
  };
  const Case cases[] = {
      {MeshShape::kBox, "box", 1.0, 1e-6, Vector3(-0.5f), Vector3(0.5f)},
      {MeshShape::kWedge, "wedge", 0.5, 1e-6, Vector3(-0.5f), Vector3(0.5f)},
      {MeshShape::kCylinder, "cylinder", pi / 4, 0.01, Vector3(-0.5f), Vector3(0.5f)},
      {MeshShape::kSphere, "sphere", pi / 6, 0.02, Vector3(-0.5f), Vector3(0.5f)},
      {MeshShape::kPlane, "plane", 0.0, 1e-6, Vector3(-0.5f, 0, -0.5f), Vector3(0.5f, 0, 0.5f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MeshData& mesh = BuiltInMesh(c.shape);
    ASSERT_FALSE(mesh.indices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    Vector3 low(1e9f), high(-1e9f);
    for (const MeshVertex& v : mesh.vertices) {
      low = glm::min(low, v.position);
      high = glm::max(high, v.position);
      EXPECT_NEAR(glm::length(v.normal), 1, 1e-4);
    }
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(low[axis], c.low[axis], 1e-5) << axis;
      EXPECT_NEAR(high[axis], c.high[axis], 1e-5) << axis;
    }
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
      ASSERT_LT(mesh.indices[i + 2], mesh.vertices.size());
      const MeshVertex& a = mesh.vertices[mesh.indices[i]];
      const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
      const MeshVertex& d = mesh.vertices[mesh.indices[i + 2]];
      const Vector3 face = glm::cross(b.position - a.position, d.position - a.position);
      ASSERT_GT(glm::length(face), 1e-7) << "degenerate triangle " << i / 3;
      EXPECT_GT(glm::dot(face, a.normal + b.normal + d.normal), 0) << "triangle " << i / 3;
    }
    EXPECT_NEAR(SignedVolume(mesh), c.volume, c.volume * c.tolerance + 1e-6);
  }
}

TEST(BuiltInMesh, WedgeClimbsAlongForward) {
  // The slope's normal leans back towards -z, so a car driving along +z goes up it.
  const MeshData& wedge = BuiltInMesh(MeshShape::kWedge);
  bool found_slope = false;
  for (const MeshVertex& v : wedge.vertices) {
    if (v.normal.y > 0.1f) {
      found_slope = true;
      EXPECT_LT(v.normal.z, 0);
      EXPECT_NEAR(v.position.y - v.position.z, 0, 1e-5);  // on the plane y = z
    }
  }
  EXPECT_TRUE(found_slope);
}

}  // namespace
