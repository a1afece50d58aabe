#include "platform/render/draw_lists.h"

#include <algorithm>
#include <numeric>

#include "platform/render/frustum.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_world.h"

namespace platform {

void CollectMeshes(const RenderWorld& world, const Frustum& seen, bool transparent,
                   const Vector3& eye, const Vector3& forward,
                   std::vector<const MeshRenderer*>& out) {
  out.clear();
  for (const MeshRenderer* mesh : world.Meshes()) {
    if (!mesh->visible || mesh->InBatch() || mesh->material.Transparent() != transparent) continue;
    Vector3 centre;
    float radius = 0;
    MeshBounds(mesh->GetTransform().LocalToWorld(), centre, radius);
    if (seen.MaySee(centre, radius)) out.push_back(mesh);
  }
  if (!transparent || out.size() < 2) return;
  std::vector<float> depth(out.size());
  for (std::size_t i = 0; i < out.size(); ++i)
    depth[i] = glm::dot(out[i]->GetTransform().Position() - eye, forward);
  std::vector<std::size_t> order(out.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return depth[a] > depth[b]; });
  std::vector<const MeshRenderer*> sorted;
  sorted.reserve(out.size());
  for (std::size_t i : order) sorted.push_back(out[i]);
  out.swap(sorted);
}

}  // namespace platform
