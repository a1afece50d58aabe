#include "platform/ui/text_fit.h"

#include <algorithm>

#include "platform/ui/text.h"

namespace platform::ui {

float FittedFontSize(const Text& text, Vector2 box, const std::function<Vector2(float)>& measure) {
  const float full = static_cast<float>(text.font_size);
  if (text.fit != Text::Fit::kShrink || text.text.empty()) return full;
  const float smallest =
      text.min_font_size > 0 ? std::min(full, static_cast<float>(text.min_font_size)) : full / 2;
  // A little slack, so that rounding in the layout does not shrink a text that fits.
  const auto fits = [&](float em) {
    const Vector2 block = measure(em);
    return block.x <= box.x + 0.5f && block.y <= box.y + 0.5f;
  };
  if (fits(full)) return full;
  if (!fits(smallest)) return smallest;
  // Sizes fit from some point downwards: bisect to a tenth of a unit.
  float low = smallest, high = full;
  while (high - low > 0.1f) {
    const float mid = (low + high) / 2;
    (fits(mid) ? low : high) = mid;
  }
  return low;
}

}  // namespace platform::ui
