#include "platform/render/directional_light.h"

#include "platform/render/render_world.h"

namespace platform {

void DirectionalLight::Fields(FieldSet<DirectionalLight>& f) {
  f.Field("color", &DirectionalLight::color)
      .Field("intensity", &DirectionalLight::intensity)
      .Field("ambient", &DirectionalLight::ambient)
      .Field("shadows", &DirectionalLight::shadows)
      .Field("shadow_strength", &DirectionalLight::shadow_strength)
      .Field("shadow_distance", &DirectionalLight::shadow_distance);
}

Vector3 DirectionalLight::Direction() const {
  return glm::normalize(GetTransform().Forward());
}

void DirectionalLight::OnActivate() {
  GetEngine().System<RenderWorld>().Add(this);
}
void DirectionalLight::OnDeactivate() {
  GetEngine().System<RenderWorld>().Remove(this);
}

SKIDLANE_COMPONENT(DirectionalLight);

}  // namespace platform
