/*
 * Fills in default cloud floats, binds the sky's template fields and keeps it in RenderWorld's
 * list while it is active.
 */
#include "platform/render/sky.h"

#include "platform/render/render_world.h"

namespace platform {

Sky::Sky() {
  material.SetFloat(kCloudsHeight, 0.2f);
  material.SetFloat(kCloudsRotation, 0);
  material.SetFloat(kCloudsCover, 0.5f);
}

void Sky::Fields(FieldSet<Sky>& f) {
  // Material::Read is handed the sky's own material, in which the constructor has already set the
  // cloud floats.
  f.Custom(
       "material",
       [](Sky& sky, const nlohmann::json& value) { return Material::Read(value, sky.material); })
      .Field("top_color", &Sky::top_color)
      .Field("horizon_color", &Sky::horizon_color)
      .Field("ground_color", &Sky::ground_color);
}

void Sky::OnActivate() {
  GetEngine().System<RenderWorld>().Add(this);
}
void Sky::OnDeactivate() {
  GetEngine().System<RenderWorld>().Remove(this);
}

SKIDLANE_COMPONENT(Sky);

}  // namespace platform
