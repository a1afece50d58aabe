#include "platform/render/static_batch.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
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
  shadow_groups_.clear();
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

const std::vector<StaticBatch::Group>& StaticBatch::Refresh(MeshDetail detail, bool shadow_groups) {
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
  if (dirty_ || detail != built_detail_ || (shadow_groups && !built_shadows_))
    Build(detail, shadow_groups);
  return groups_;
}

void StaticBatch::ReleaseGeometry() {
  for (Group& g : groups_) g.mesh = {};
  for (ShadowGroup& g : shadow_groups_) {
    g.positions = {};
    g.indices = {};
  }
}

void StaticBatch::Build(MeshDetail detail, bool shadow_groups) {
  groups_.clear();
  shadow_groups_.clear();
  // Keyed by cell, flags and look, in the order the members came, so a build is reproducible.
  using Cell = std::pair<int, int>;
  std::map<std::tuple<Cell, bool, bool, std::size_t>, std::size_t> group_of;
  std::map<Cell, std::size_t> shadow_of;
  std::vector<Material> looks;
  const auto grow = [](Vector3& low, Vector3& high, const Vector3& p, bool first) {
    low = first ? p : glm::min(low, p);
    high = first ? p : glm::max(high, p);
  };
  for (const Member& m : members_) {
    const MeshRenderer& mesh = *m.mesh;
    const MeshData& shape = BuiltInMesh(mesh.mesh, detail);
    const Vector3 centre(m.relative[3]);
    const Cell at{static_cast<int>(std::floor(centre.x / cell)),
                  static_cast<int>(std::floor(centre.z / cell))};
    std::size_t look = 0;
    while (look < looks.size() && !SameLook(looks[look], m.look)) ++look;
    if (look == looks.size()) looks.push_back(m.look);
    const bool double_sided = mesh.mesh == MeshShape::kPlane;
    auto [found, fresh] = group_of.try_emplace(
        std::make_tuple(at, double_sided, mesh.cast_shadows, look), groups_.size());
    if (fresh) {
      Group g;
      g.material = m.look;
      g.double_sided = double_sided;
      g.cast_shadows = mesh.cast_shadows;
      groups_.push_back(std::move(g));
    }
    Group& group = groups_[found->second];
    const glm::mat3 linear(m.relative);
    const glm::mat3 normals = glm::inverseTranspose(linear);
    // A mirroring member turns its triangles round, so every merged triangle winds alike.
    const bool mirrored = glm::determinant(linear) < 0;
    const auto base = static_cast<std::uint32_t>(group.mesh.vertices.size());
    for (const MeshVertex& v : shape.vertices) {
      const Vector3 p(m.relative * Vector4(v.position, 1));
      grow(group.bounds_min, group.bounds_max, p, group.mesh.vertices.empty());
      group.mesh.vertices.push_back({p, normals * v.normal, v.uv});
    }
    for (std::size_t i = 0; i + 2 < shape.indices.size(); i += 3) {
      const std::uint32_t a = base + shape.indices[i], b = base + shape.indices[i + 1],
                          c = base + shape.indices[i + 2];
      if (mirrored)
        group.mesh.indices.insert(group.mesh.indices.end(), {a, c, b});
      else
        group.mesh.indices.insert(group.mesh.indices.end(), {a, b, c});
    }
    group.index_count = static_cast<int>(group.mesh.indices.size());
    ++group.members;

    if (!shadow_groups || !mesh.cast_shadows) continue;
    auto [caster_at, new_caster] = shadow_of.try_emplace(at, shadow_groups_.size());
    if (new_caster) shadow_groups_.emplace_back();
    ShadowGroup& caster = shadow_groups_[caster_at->second];
    const auto caster_base = static_cast<std::uint32_t>(caster.positions.size());
    for (const MeshVertex& v : shape.vertices) {
      const Vector3 p(m.relative * Vector4(v.position, 1));
      grow(caster.bounds_min, caster.bounds_max, p, caster.positions.empty());
      caster.positions.push_back(p);
    }
    for (std::uint32_t index : shape.indices) caster.indices.push_back(caster_base + index);
    caster.index_count = static_cast<int>(caster.indices.size());
  }
  built_detail_ = detail;
  built_shadows_ = shadow_groups;
  revision_ = NextRevision();
  dirty_ = false;
}

SKIDLANE_COMPONENT(StaticBatch);

}  // namespace platform
