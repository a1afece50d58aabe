/*
 * Paints one level's colours and light settings onto the sky, sun and backdrop found in the
 * running engine. This happens once per activation, and later changes to the fields have no effect
 * until the next one. Each target is looked up and tested separately, so a scene without one of
 * them still gets the others. Nothing is restored on deactivation.
 */
#include "game/levels/scene_look.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/render/directional_light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sky.h"

namespace skidlane {

SKIDLANE_COMPONENT(SceneLook);

void SceneLook::Fields(platform::FieldSet<SceneLook>& f) {
  f.Field("sky_top", &SceneLook::sky_top)
      .Field("sky_horizon", &SceneLook::sky_horizon)
      .Field("sky_ground", &SceneLook::sky_ground)
      .Field("clouds", &SceneLook::clouds)
      .Field("clouds_cover", &SceneLook::clouds_cover)
      .Field("clouds_height", &SceneLook::clouds_height)
      .Field("sun", &SceneLook::sun)
      .Field("sun_intensity", &SceneLook::sun_intensity)
      .Field("ambient", &SceneLook::ambient)
      .Field("sun_rotation", &SceneLook::sun_rotation)
      .Field("backdrop", &SceneLook::backdrop);
}

std::string SceneLook::CheckFields() const {
  // Both ends are valid: 0 and 1 pass, while 1.1 is refused.
  if (clouds_cover < 0 || clouds_cover > 1) return "clouds_cover must lie in 0..1";
  if (sun_intensity < 0) return "sun_intensity must not be negative";
  return {};
}

void SceneLook::OnActivate() {
  platform::Engine& engine = GetEngine();
  if (platform::Sky* sky = engine.FindComponent<platform::Sky>()) {
    sky->top_color = sky_top;
    sky->horizon_color = sky_horizon;
    sky->ground_color = sky_ground;
    // The cloud tint is the material's own colour, while cover and height go in as named float
    // parameters.
    sky->material.color = clouds;
    sky->material.SetFloat(platform::Sky::kCloudsCover, clouds_cover);
    sky->material.SetFloat(platform::Sky::kCloudsHeight, clouds_height);
  }
  if (platform::DirectionalLight* light = engine.FindComponent<platform::DirectionalLight>()) {
    light->color = sun;
    light->intensity = sun_intensity;
    light->ambient = ambient;
    // The sun is aimed by turning its object, so the angles are relative to that object's parent.
    light->GetTransform().SetLocalEuler(sun_rotation);
  }
  // The land around the level; the level's own ground lies on top of it.
  if (platform::SceneObject* land = engine.FindObject("Backdrop"))
    if (auto* mesh = land->GetComponent<platform::MeshRenderer>()) mesh->material.color = backdrop;
}

}  // namespace skidlane
