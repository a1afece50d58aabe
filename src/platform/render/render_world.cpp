#include "platform/render/render_world.h"

#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"

namespace platform {

Camera* RenderWorld::MainCamera() const {
  for (Camera* camera : cameras_)
    if (camera->main) return camera;
  return nullptr;
}

std::vector<Camera*> RenderWorld::CamerasInDrawOrder() const {
  std::vector<Camera*> ordered = cameras_;
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return ordered;
}

void RenderWorld::closeMeshHoles() const {
  std::erase(meshes_, nullptr);
  for (std::size_t i = 0; i < meshes_.size(); ++i) meshes_[i]->world_slot_ = i;
  mesh_holes_ = 0;
}

const std::vector<MeshRenderer*>& RenderWorld::Meshes() const {
  if (mesh_holes_ > 0) closeMeshHoles();
  return meshes_;
}

void RenderWorld::Add(MeshRenderer* c) {
  if (c->world_slot_ != MeshRenderer::kNotInWorld) return;
  // A program that never reads the list (headless) still keeps it within twice its size.
  if (mesh_holes_ > 0 && mesh_holes_ >= meshes_.size() / 2) closeMeshHoles();
  c->world_slot_ = meshes_.size();
  meshes_.push_back(c);
}

void RenderWorld::Remove(MeshRenderer* c) {
  if (c->world_slot_ == MeshRenderer::kNotInWorld) return;
  meshes_[c->world_slot_] = nullptr;
  c->world_slot_ = MeshRenderer::kNotInWorld;
  ++mesh_holes_;
}

}  // namespace platform
