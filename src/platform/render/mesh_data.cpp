/*
 * Builds the vertex and index lists of the five built-in meshes and hands them out by shape and
 * detail. The first request makes a full set for every detail level; later ones only look up
 * finished data. Each shape function fills a MeshBuilder of its own, adding vertices before the
 * triangles that refer to them by index, then takes the result. Faces that meet at a hard edge
 * have separate vertices, so each keeps its own normal.
 */
#include "platform/render/mesh_data.h"

#include <array>
#include <cmath>

namespace platform {
namespace {

// Segments around cylinders and spheres, and the sphere's rings, by MeshDetail.
constexpr int kRoundSegments[] = {12, 16, 32};
// Read with the same index as kRoundSegments, one entry per MeshDetail value: kMedium is 1, which
// gives 16 segments and 8 rings.
constexpr int kSphereRings[] = {6, 8, 16};
constexpr float kHalf = 0.5f;

class MeshBuilder {
 public:
  std::uint32_t Vertex(Vector3 position, Vector3 normal, Vector2 uv) {
    data_.vertices.push_back({position, normal, uv});
    return static_cast<std::uint32_t>(data_.vertices.size() - 1);
  }
  // Adds a triangle wound counter-clockwise around `outward`, whatever order it is given in.
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, Vector3 outward) {
    // The cross product points to the side from which a, b, c run counter-clockwise; swapping two
    // corners turns the triangle round. Only the sign counts, so `outward` may be approximate and
    // of any length.
    const Vector3& pa = data_.vertices[a].position;
    const Vector3 face =
        glm::cross(data_.vertices[b].position - pa, data_.vertices[c].position - pa);
    if (glm::dot(face, outward) < 0) std::swap(b, c);
    data_.indices.insert(data_.indices.end(), {a, b, c});
  }
  // A flat rectangle facing `normal`; `up` is the texture's v direction and its u direction is
  // normal x up, so a texture reads the right way round in the scene's left-handed view.
  void Quad(Vector3 centre, Vector3 normal, Vector3 up, float half_u, float half_v) {
    // `normal` and `up` must be perpendicular unit vectors, or the rectangle tilts or changes
    // size. Normal +y with up +z gives u along +x.
    const Vector3 u = glm::cross(normal, up) * half_u;
    const Vector3 v = up * half_v;
    const std::uint32_t i0 = Vertex(centre - u - v, normal, {0, 0});
    const std::uint32_t i1 = Vertex(centre + u - v, normal, {1, 0});
    const std::uint32_t i2 = Vertex(centre + u + v, normal, {1, 1});
    const std::uint32_t i3 = Vertex(centre - u + v, normal, {0, 1});
    Triangle(i0, i1, i2, normal);
    Triangle(i0, i2, i3, normal);
  }
  // Moves the data out, so this must be the last call on a builder.
  MeshData Take() { return std::move(data_); }

 private:
  MeshData data_;
};

MeshData Box() {
  MeshBuilder b;
  const Vector3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
  for (Vector3 n : {x, -x, z, -z}) b.Quad(n * kHalf, n, y, kHalf, kHalf);
  // Top and bottom need another `up` than the sides: +y is parallel to their normals, and the
  // cross product in Quad would be zero.
  b.Quad(y * kHalf, y, z, kHalf, kHalf);
  b.Quad(-y * kHalf, -y, z, kHalf, kHalf);
  return b.Take();
}

MeshData Plane() {
  MeshBuilder b;
  b.Quad({0, 0, 0}, {0, 1, 0}, {0, 0, 1}, kHalf, kHalf);
  return b.Take();
}

MeshData Wedge() {
  MeshBuilder b;
  const float h = kHalf;
  b.Quad({0, -h, 0}, {0, -1, 0}, {0, 0, 1}, h, h);  // bottom
  b.Quad({0, 0, h}, {0, 0, 1}, {0, 1, 0}, h, h);    // back wall
  const Vector3 slope_normal = glm::normalize(Vector3(0, 1, -1));
  const Vector3 slope_up = glm::normalize(Vector3(0, 1, 1));
  // The slope runs from y = z = -0.5 to y = z = 0.5, a length of sqrt(2). Half of it is 0.707, and
  // slope_up times 0.707 is (0, 0.5, 0.5), which reaches both edges.
  b.Quad({0, 0, 0}, slope_normal, slope_up, h, h * std::sqrt(2.0f));
  for (float side : {-1.0f, 1.0f}) {
    const Vector3 n(side, 0, 0);
    const auto corner = [&](float z, float y) {
      return b.Vertex({side * h, y, z}, n, {kHalf - z * side, y + kHalf});
    };
    b.Triangle(corner(-h, -h), corner(h, -h), corner(h, h), n);
  }
  return b.Take();
}

MeshData Cylinder(int segments) {
  MeshBuilder b;
  const float h = kHalf;
  for (int i = 0; i < segments; ++i) {
    const float a0 = glm::two_pi<float>() * i / segments;
    const float a1 = glm::two_pi<float>() * (i + 1) / segments;
    const Vector3 n0(std::sin(a0), 0, std::cos(a0)), n1(std::sin(a1), 0, std::cos(a1));
    const float u0 = static_cast<float>(i) / segments;
    const float u1 = static_cast<float>(i + 1) / segments;
    // Segments share no vertices, but neighbours have equal normals at their common edge, so the
    // wall still shades as round. The last segment can thus end at u = 1 rather than jump back to
    // 0.
    const std::uint32_t lo0 = b.Vertex(n0 * h + Vector3(0, -h, 0), n0, {u0, 0});
    const std::uint32_t lo1 = b.Vertex(n1 * h + Vector3(0, -h, 0), n1, {u1, 0});
    const std::uint32_t hi0 = b.Vertex(n0 * h + Vector3(0, h, 0), n0, {u0, 1});
    const std::uint32_t hi1 = b.Vertex(n1 * h + Vector3(0, h, 0), n1, {u1, 1});
    const Vector3 mid = glm::normalize(n0 + n1);
    b.Triangle(lo0, lo1, hi1, mid);
    b.Triangle(lo0, hi1, hi0, mid);
  }
  for (float side : {-1.0f, 1.0f}) {
    const Vector3 n(0, side, 0);
    const std::uint32_t centre = b.Vertex({0, side * h, 0}, n, {0.5f, 0.5f});
    for (int i = 0; i < segments; ++i) {
      const float a0 = glm::two_pi<float>() * i / segments;
      const float a1 = glm::two_pi<float>() * (i + 1) / segments;
      const auto rim = [&](float a) {
        return b.Vertex({std::sin(a) * h, side * h, std::cos(a) * h}, n,
                        {0.5f + std::sin(a) * 0.5f, 0.5f + std::cos(a) * 0.5f});
      };
      b.Triangle(centre, rim(a0), rim(a1), n);
    }
  }
  return b.Take();
}

MeshData Sphere(int segments, int rings) {
  MeshBuilder b;
  std::vector<std::uint32_t> grid;
  for (int ring = 0; ring <= rings; ++ring) {
    const float polar = glm::pi<float>() * ring / rings;  // 0 at the top
    // One column more than there are segments: the last lies on the first but has u = 1, so the
    // texture closes without running backwards. 32 segments and 16 rings make 33 * 17 = 561
    // vertices.
    for (int i = 0; i <= segments; ++i) {
      const float azimuth = glm::two_pi<float>() * i / segments;
      const Vector3 n(std::sin(polar) * std::sin(azimuth), std::cos(polar),
                      std::sin(polar) * std::cos(azimuth));
      grid.push_back(b.Vertex(
          n * kHalf, n, {static_cast<float>(i) / segments, 1 - static_cast<float>(ring) / rings}));
    }
  }
  const int row = segments + 1;
  for (int ring = 0; ring < rings; ++ring) {
    for (int i = 0; i < segments; ++i) {
      const std::uint32_t a = grid[ring * row + i], c = grid[ring * row + i + 1];
      const std::uint32_t d = grid[(ring + 1) * row + i], e = grid[(ring + 1) * row + i + 1];
      const float polar = glm::pi<float>() * (ring + 0.5f) / rings;
      const float azimuth = glm::two_pi<float>() * (i + 0.5f) / segments;
      const Vector3 outward(std::sin(polar) * std::sin(azimuth), std::cos(polar),
                            std::sin(polar) * std::cos(azimuth));
      // The pole rows collapse one edge to a point; skip the degenerate half.
      if (ring != 0) b.Triangle(a, c, d, outward);
      if (ring != rings - 1) b.Triangle(c, e, d, outward);
    }
  }
  return b.Take();
}

}  // namespace

const MeshData& BuiltInMesh(MeshShape shape, MeshDetail detail) {
  const auto make = [](int d) {
    // Must stay in the order of MeshShape, whose value picks the entry.
    return std::array<MeshData, 5>{Box(), Cylinder(kRoundSegments[d]),
                                   Sphere(kRoundSegments[d], kSphereRings[d]), Plane(), Wedge()};
  };
  // A static local is initialised once even when several threads arrive together; the first call
  // pays for all fifteen meshes.
  static const std::array<std::array<MeshData, 5>, 3> sets = {make(0), make(1), make(2)};
  const auto d = static_cast<std::size_t>(detail);
  // A detail outside the enum gets the finest set, and a shape outside it the box, instead of a
  // read past the array.
  const auto& meshes = sets[d < sets.size() ? d : sets.size() - 1];
  const auto index = static_cast<std::size_t>(shape);
  return meshes[index < meshes.size() ? index : 0];
}

}  // namespace platform
