/*
 * Validates an image's fill settings and lets code resize the widget to its sprite or set the
 * fill.
 */
#include "platform/ui/image.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace platform::ui {

SKIDLANE_COMPONENT(Image);

void Image::Fields(FieldSet<Image>& f) {
  f.Field("sprite", &Image::sprite)
      .Field("color", &Image::color)
      .Field("raycast_target", &Image::raycast_target)
      .Field("image_type", &Image::image_type)
      .Field("fill_method", &Image::fill_method)
      .Field("fill_origin", &Image::fill_origin)
      .Field("fill_amount", &Image::fill_amount)
      .Field("fill_clockwise", &Image::fill_clockwise)
      .Field("preserve_aspect", &Image::preserve_aspect);
}

std::string Image::CheckFields() const {
  if (!(fill_amount >= 0 && fill_amount <= 1)) return "fill_amount must lie in 0..1";
  // An origin of 2 passes with kRadial360, which has four sides to start from, but fails with
  // kHorizontal, which has two ends.
  const int origins = fill_method == FillMethod::kRadial360 ? 4 : 2;
  if (fill_origin < 0 || fill_origin >= origins)
    return "fill_origin must lie in 0.." + std::to_string(origins - 1) + " for this fill_method";
  return {};
}

void Image::SetNativeSize() {
  // Without a sprite there is no size to take, so the rectangle and its anchors stay as they are.
  if (!sprite) return;
  if (RectTransform* rect = Object().GetComponent<RectTransform>()) {
    // Stretched anchors add the span of the parent; native size means the whole rectangle.
    rect->anchor_max = rect->anchor_min;
    rect->size = sprite.size;
  }
}

void Image::SetFillAmount(float amount) {
  // Clamps where the field check would refuse: 1.2 becomes 1 and -0.1 becomes 0.
  fill_amount = std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace platform::ui
