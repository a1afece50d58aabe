#include "platform/render/static_batch.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_world.h"

namespace platform {
namespace {

// Matrices are recomposed every frame and need not match to the last bit: a member counts as
// moved when an entry drifts by more than this share of its size (at least of 1).
constexpr float kStill = 1e-4f;

std::uint64_t NextRevision() {
  static std::atomic<std::uint64_t> counter{0};
  return ++counter;
}

bool OnlyMeshes(const SceneObject& object) {
  for (const auto& component : object.Components())
    if (!dynamic_cast<const MeshRenderer*>(component.get())) return false;
  return true;
}

}  // namespace

bool SameLook(const Material& a, const Material& b) {
  return a.color == b.color && a.texture == b.texture && a.tiling == b.tiling &&
         a.emission == b.emission && a.unlit == b.unlit;
}

void StaticBatch::Fields(FieldSet<StaticBatch>& f) {
  f.Field("cell", &StaticBatch::cell);
}

std::string StaticBatch::CheckFields() const {
  if (!(cell > 0)) return "cell must be above 0";
  return {};
}

void StaticBatch::OnActivate() {
  // Members are gathered at the first draw: the children activate after this object does.
  collected_ = false;
  GetEngine().System<RenderWorld>().Add(this);
}

void StaticBatch::OnDeactivate() {
  ReleaseMembers();
  groups_.clear();
  GetEngine().System<RenderWorld>().Remove(this);
}

void StaticBatch::ReleaseMembers() {
  for (Member& m : members_) m.mesh->batch_ = nullptr;
  members_.clear();
}

void StaticBatch::Leave(MeshRenderer& member) {
  member.batch_ = nullptr;
  std::erase_if(members_, [&](const Member& m) { return m.mesh == &member; });
  dirty_ = true;
}

void StaticBatch::Collect(SceneObject& object, const Matrix4& to_batch) {
  for (SceneObject* child : object.Children()) {
    if (!child->ActiveInHierarchy() || child->IsDestroyed() || !OnlyMeshes(*child)) continue;
    for (const auto& component : child->Components()) {
      auto* mesh = static_cast<MeshRenderer*>(component.get());
      if (!mesh->visible || mesh->material.Transparent() || mesh->batch_) continue;
      mesh->batch_ = this;
      members_.push_back({mesh, to_batch * child->GetTransform().LocalToWorld(), mesh->material});
    }
    Collect(*child, to_batch);
  }
}

bool StaticBatch::Changed(const Member& member, const Matrix4& to_batch) const {
  const MeshRenderer& mesh = *member.mesh;
  if (!mesh.visible || !SameLook(mesh.material, member.look)) return true;
  const Matrix4 now = to_batch * mesh.GetTransform().LocalToWorld();
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      const float was = member.relative[c][r];
      if (std::abs(now[c][r] - was) > kStill * std::max(1.0f, std::abs(was))) return true;
    }
  return false;
}

const std::vector<StaticBatch::Group>& StaticBatch::Refresh() {
  const Matrix4 to_batch = GetTransform().WorldToLocal();
  if (!collected_) {
    ReleaseMembers();
    Collect(Object(), to_batch);
    collected_ = true;
    dirty_ = true;
  } else {
    std::vector<MeshRenderer*> moved;  // left after the walk: leaving edits the list
    for (const Member& m : members_)
      if (Changed(m, to_batch)) moved.push_back(m.mesh);
    for (MeshRenderer* mesh : moved) Leave(*mesh);
  }
  if (dirty_) Build();
  return groups_;
}

void StaticBatch::Build() {
  groups_.clear();
  // Keyed by cell, shape, flags and look, in the order the members came, so a build is
  // reproducible.
  std::map<std::tuple<int, int, int, bool, bool, std::size_t>, std::size_t> group_of;
  std::vector<Material> looks;
  for (const Member& m : members_) {
    const MeshRenderer& mesh = *m.mesh;
    const Vector3 centre(m.relative[3]);
    const int cell_x = static_cast<int>(std::floor(centre.x / cell));
    const int cell_z = static_cast<int>(std::floor(centre.z / cell));
    std::size_t look = 0;
    while (look < looks.size() && !SameLook(looks[look], m.look)) ++look;
    if (look == looks.size()) looks.push_back(m.look);
    const bool mirrored = glm::determinant(glm::mat3(m.relative)) < 0;
    const auto key = std::make_tuple(cell_x, cell_z, static_cast<int>(mesh.mesh), mirrored,
                                     mesh.cast_shadows, look);
    auto [found, fresh] = group_of.try_emplace(key, groups_.size());
    if (fresh) {
      Group g;
      g.shape = mesh.mesh;
      g.material = m.look;
      g.cast_shadows = mesh.cast_shadows;
      g.mirrored = mirrored;
      groups_.push_back(std::move(g));
    }
    Group& group = groups_[found->second];
    // Every built-in shape fits the unit cube: its corners bound the member.
    for (int corner = 0; corner < 8; ++corner) {
      const Vector3 local((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                          (corner & 4) ? 0.5f : -0.5f);
      const Vector3 p(m.relative * Vector4(local, 1));
      const bool first = group.instances.empty() && corner == 0;
      group.bounds_min = first ? p : glm::min(group.bounds_min, p);
      group.bounds_max = first ? p : glm::max(group.bounds_max, p);
    }
    group.instances.push_back(m.relative);
  }
  revision_ = NextRevision();
  dirty_ = false;
}

SKIDLANE_COMPONENT(StaticBatch);

}  // namespace platform
