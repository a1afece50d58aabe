/*
 * Works out how many pixels one canvas unit covers, from the screen size and the reference
 * resolution or from a fixed scale. The field checks reject bad values, yet the calculation guards
 * itself again, since code can write the public fields directly.
 */
#include "platform/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "platform/core/math.h"

namespace platform::ui {

SKIDLANE_COMPONENT(CanvasScaler);

void CanvasScaler::Fields(FieldSet<CanvasScaler>& f) {
  f.Field("mode", &CanvasScaler::mode)
      .Field("reference_resolution", &CanvasScaler::reference_resolution)
      .Field("screen_match", &CanvasScaler::screen_match)
      .Field("match", &CanvasScaler::match)
      .Field("scale_factor", &CanvasScaler::scale_factor);
}

std::string CanvasScaler::CheckFields() const {
  // Written as a negated test so that NaN, which fails these comparisons, is rejected too.
  if (!(reference_resolution.x > 0 && reference_resolution.y > 0))
    return "reference_resolution must be above 0";
  if (!(match >= 0 && match <= 1)) return "match must lie in 0..1";
  if (!(scale_factor > 0)) return "scale_factor must be above 0";
  return {};
}

float CanvasScaler::ScaleFactor(Vector2 screen) const {
  float factor = scale_factor;
  if (mode == Mode::kScaleWithScreenSize && reference_resolution.x > 0 &&
      reference_resolution.y > 0) {
    const float width = screen.x / reference_resolution.x;
    const float height = screen.y / reference_resolution.y;
    switch (screen_match) {
      // With ratios 2 and 8 and match 0.5, the logarithms 1 and 3 blend to 2, giving a factor of
      // 4. A ratio of zero or less skips the logarithm and ends at the minimum below.
      case ScreenMatch::kMatchWidthOrHeight:
        // A log blend keeps a 2x-wide and a 2x-tall screen symmetric around 1.
        factor = width > 0 && height > 0 ? std::exp2(Lerp(std::log2(width), std::log2(height),
                                                          std::clamp(match, 0.0f, 1.0f)))
                                         : 0;
        break;
      case ScreenMatch::kExpand:
        factor = std::min(width, height);
        break;
      case ScreenMatch::kShrink:
        factor = std::max(width, height);
        break;
    }
  }
  // A zero factor would collapse every widget and divide the canvas size by zero.
  return factor > 1e-4f ? factor : 1e-4f;
}

}  // namespace platform::ui
