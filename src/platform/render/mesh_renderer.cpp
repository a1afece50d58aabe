/*
 * Ties a mesh component to its template fields and keeps it listed in the RenderWorld while it is
 * active.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/render/render_world.h"
#include "platform/render/static_batch.h"

namespace platform {

void MeshRenderer::Fields(FieldSet<MeshRenderer>& f) {
  f.Field("mesh", &MeshRenderer::mesh)
      .Custom("material",
              [](MeshRenderer& r, const nlohmann::json& value) {
                return Material::Read(value, r.material);
              })
      .Field("visible", &MeshRenderer::visible)
      .Field("cast_shadows", &MeshRenderer::cast_shadows);
}

void MeshRenderer::OnActivate() {
  GetEngine().System<RenderWorld>().Add(this);
}
void MeshRenderer::OnDeactivate() {
  // batch_ is null for a renderer drawn on its own, so only a merged one has a batch to leave.
  if (batch_) batch_->Leave(*this);
  GetEngine().System<RenderWorld>().Remove(this);
}

SKIDLANE_COMPONENT(MeshRenderer);

}  // namespace platform
