#include "game/screens/skin_color_image.h"

#include "platform/render/mesh_renderer.h"
#include "platform/ui/ui.h"

namespace skidlane {

SKIDLANE_COMPONENT(SkinColorImage);

void SkinColorImage::Fields(platform::FieldSet<SkinColorImage>& f) {
  f.Field("holder", &SkinColorImage::holder);
}

std::string SkinColorImage::CheckFields() const {
  if (!holder) return "holder must be set";
  if (!Object().GetComponent<platform::ui::Image>()) return "needs an Image on its object";
  return {};
}

bool SkinColorImage::Refresh() {
  auto* image = Object().GetComponent<platform::ui::Image>();
  if (!image || !holder) return false;
  // The first solid mesh of a car model is its body (the see-through shadow under it comes first).
  for (platform::SceneObject* model : holder->Children()) {
    if (model->IsDestroyed()) continue;
    for (auto* body : model->GetComponentsInChildren<platform::MeshRenderer>(true)) {
      if (body->material.Transparent()) continue;
      const platform::Color color = body->material.color;
      image->color = platform::Color(color.r, color.g, color.b, image->color.a);
      return true;
    }
  }
  return false;
}

void SkinColorImage::OnActivate() {
  Refresh();
}

}  // namespace skidlane
