// Merges the still scenery under its object into a few meshes, one per look and cell, so a
// street of houses costs a handful of draws instead of one per window.
//
//   {"name": "Scenery", "components": [{"type": "StaticBatch", "cell": 32}], "children": [...]}
//
//   for (StaticBatch* batch : world.Batches())
//     for (const StaticBatch::Group& group : batch->Refresh(detail)) ...   // once per frame
//
// Members: the active, visible, opaque meshes under the object whose objects, up to the batch's
// own, carry nothing but MeshRenderers (a script, a body or a collider may move its object, so
// those subtrees keep drawing on their own). Members are merged in the batch object's frame:
// that object may move (a level sliding under the camera) and the merged meshes follow it.
// Refresh checks every member each frame; one that moved against the batch, changed its look,
// was hidden or left leaves the batch for good and draws on its own again, and the batch is
// rebuilt without it. The renderer skips members (MeshRenderer::InBatch).
//
// A cell is a square of `cell` units in the batch's x-z plane: each group covers one, so what
// lies outside the camera's view can be skipped whole.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/template.h"
#include "platform/render/material.h"
#include "platform/render/mesh_data.h"

namespace platform {

class MeshRenderer;

class StaticBatch : public Component {
 public:
  static void Fields(FieldSet<StaticBatch>& f);
  std::string CheckFields() const override;

  float cell = 32;  // units a side of the squares the merged meshes are cut into

  // One merged mesh: every member with the same look in one cell, in the batch's frame.
  struct Group {
    Material material;
    bool double_sided = false;  // planes: drawn from both sides
    bool cast_shadows = true;
    // Normals are the members' own, through their inverse transposes (not normalised, as the
    // renderer does it for a mesh drawn alone). Mirroring members are wound round again.
    MeshData mesh;
    int index_count = 0;  // kept when the mesh is released
    int members = 0;
    Vector3 bounds_min{0}, bounds_max{0};  // in the batch's frame
  };
  // What the shadow pass draws: the positions of every casting member of one cell.
  struct ShadowGroup {
    std::vector<Vector3> positions;
    std::vector<std::uint32_t> indices;
    int index_count = 0;
    Vector3 bounds_min{0}, bounds_max{0};
  };

  // Checks the members and rebuilds the groups when one changed or the detail differs, or
  // when shadow groups are wanted and were left out. A renderer that draws no shadows leaves
  // them out and saves their memory.
  const std::vector<Group>& Refresh(MeshDetail detail, bool shadow_groups = true);
  const std::vector<Group>& Groups() const { return groups_; }
  const std::vector<ShadowGroup>& ShadowGroups() const { return shadow_groups_; }
  // Changes whenever the groups are rebuilt, unique across batches: a renderer's cache key.
  std::uint64_t Revision() const { return revision_; }
  std::size_t MemberCount() const { return members_.size(); }
  // Frees the merged vertices once a renderer holds its own copy; counts and bounds stay.
  void ReleaseGeometry();

  void OnActivate() override;
  void OnDeactivate() override;

  // >> member side
  void Leave(MeshRenderer& member);

 private:
  struct Member {
    MeshRenderer* mesh = nullptr;
    Matrix4 relative{1};  // the member's matrix in the batch's frame when it joined
    Material look;        // its material then
  };
  void Collect(SceneObject& object, const Matrix4& to_batch);
  void Build(MeshDetail detail, bool shadow_groups);
  void ReleaseMembers();
  bool Changed(const Member& member, const Matrix4& to_batch) const;

  std::vector<Member> members_;
  std::vector<Group> groups_;
  std::vector<ShadowGroup> shadow_groups_;
  std::uint64_t revision_ = 0;
  MeshDetail built_detail_ = MeshDetail::kFull;
  bool built_shadows_ = false;
  bool collected_ = false;
  bool dirty_ = true;
};

// Two materials that the mesh shader draws alike (colour, texture, tiling, emission, unlit).
bool SameLook(const Material& a, const Material& b);

}  // namespace platform
