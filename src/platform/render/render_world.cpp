#include "platform/render/render_world.h"

#include "platform/render/camera.h"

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

}  // namespace platform
