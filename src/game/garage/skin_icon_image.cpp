/*
 * Finds the first live model under the holder, turns its object name into a sprite name and puts
 * that sprite on the Image beside this component, on activation or when Refresh is called.
 */
#include "game/garage/skin_icon_image.h"

#include "game/garage/car_icon.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui.h"

namespace skidlane {

SKIDLANE_COMPONENT(SkinIconImage);

void SkinIconImage::Fields(platform::FieldSet<SkinIconImage>& f) {
  f.Field("holder", &SkinIconImage::holder);
}

std::string SkinIconImage::CheckFields() const {
  if (!holder) return "holder must be set";
  if (!Object().GetComponent<platform::ui::Image>()) return "the object needs an Image";
  return {};
}

bool SkinIconImage::Refresh() {
  auto* image = Object().GetComponent<platform::ui::Image>();
  if (!image || !holder) return false;
  for (platform::SceneObject* model : holder->Children()) {
    // A model already marked destroyed can still be listed as a child, and its name would give the
    // old car's icon.
    if (model->IsDestroyed()) continue;
    // A model copy carries its template's name ("Skin_7").
    platform::Result<platform::ui::Sprite> icon =
        platform::ui::FindSprite(GetEngine(), CarIcon::SpriteName(model->Name()));
    if (!icon) {
      platform::Log::Error(icon.error());
      // The first live model decides: a failed lookup ends the search and keeps the present
      // picture.
      return false;
    }
    image->SetSprite(*icon);
    return true;
  }
  return false;
}

void SkinIconImage::OnActivate() {
  Refresh();
}

}  // namespace skidlane
