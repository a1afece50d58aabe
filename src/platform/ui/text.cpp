/*
 * Binds the text widget's fields to their template names and checks the values they hold.
 */
#include "platform/ui/text.h"

#include "platform/core/engine.h"
#include "platform/core/resources.h"

namespace platform::ui {

SKIDLANE_COMPONENT(Text);

void Text::Fields(FieldSet<Text>& f) {
  f.Field("text", &Text::text)
      .Field("font", &Text::font)
      .Field("font_size", &Text::font_size)
      .Field("alignment", &Text::alignment)
      .Field("fit", &Text::fit)
      .Field("min_font_size", &Text::min_font_size)
      .Field("color", &Text::color)
      .Field("raycast_target", &Text::raycast_target);
}

std::string Text::CheckFields() const {
  if (font_size <= 0) return "font_size must be above 0";
  // 0 passes because FittedFontSize takes it as half of font_size; a value above font_size passes
  // too and is capped there.
  if (min_font_size < 0) return "min_font_size must not be negative";
  if (!font.empty()) {
    Resources& resources = Engine::Current().GetResources();
    // Checked before the lookup, so that a malformed name gets its own message instead of "not
    // found".
    if (Status name = Resources::CheckName(font); !name) return "font: " + name.error();
    if (!resources.Exists(font, ".ttf"))
      return "font '" + font + "' not found (no " + font + ".ttf under content)";
  }
  return {};
}

}  // namespace platform::ui
