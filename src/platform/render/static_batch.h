// Gathers the still scenery under its object into a few instanced draws, one per shape, look
// and cell, so a street of houses costs a handful of draws instead of one per window.
//
//   {"name": "Scenery", "components": [{"type": "StaticBatch", "cell": 32}], "children": [...]}
//
//   for (StaticBatch* batch : world.Batches())
//     for (const StaticBatch::Group& group : batch->Refresh()) ...   // once per frame
//
// Members: the active, visible, opaque meshes under the object whose objects, up to the batch's
// own, carry nothing but MeshRenderers (a script, a body or a collider may move its object, so
// those subtrees keep drawing on their own). Members are placed in the batch object's frame:
// that object may move (a level sliding under the camera) and its groups follow it. Refresh
// checks every member each frame; one that moved against the batch, changed its look, was
// hidden or left leaves the batch for good and draws on its own again, and the groups are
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
#include "platform/render/mesh_shape.h"

namespace platform {

class MeshRenderer;

class StaticBatch : public Component {
 public:
  static void Fields(FieldSet<StaticBatch>& f);
  std::string CheckFields() const override;

  float cell = 32;  // units a side of the squares the merged meshes are cut into

  // One instanced draw: every member with the same shape and look in one cell.
  struct Group {
    MeshShape shape = MeshShape::kBox;
    Material material;
    bool cast_shadows = true;
    bool mirrored = false;                 // members whose matrices mirror (wound the other way)
    std::vector<Matrix4> instances;        // each member's matrix in the batch's frame
    Vector3 bounds_min{0}, bounds_max{0};  // of the members' unit cubes, in the batch's frame
  };

  // Checks the members and rebuilds the groups when one changed.
  const std::vector<Group>& Refresh();
  const std::vector<Group>& Groups() const { return groups_; }
  // Changes whenever the groups are rebuilt, unique across batches: a renderer's cache key.
  std::uint64_t Revision() const { return revision_; }
  std::size_t MemberCount() const { return members_.size(); }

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
  void Build();
  void ReleaseMembers();
  bool Changed(const Member& member, const Matrix4& to_batch) const;

  std::vector<Member> members_;
  std::vector<Group> groups_;
  std::uint64_t revision_ = 0;
  bool collected_ = false;
  bool dirty_ = true;
};

// Two materials that the mesh shader draws alike (colour, texture, tiling, emission, unlit).
bool SameLook(const Material& a, const Material& b);

}  // namespace platform
