/*
 * Binds the outline's colour and width to template names and checks the width.
 */
#include "platform/ui/text_outline.h"

namespace platform::ui {

SKIDLANE_COMPONENT(TextOutline);

void TextOutline::Fields(FieldSet<TextOutline>& f) {
  f.Field("color", &TextOutline::color).Field("width", &TextOutline::width);
}

std::string TextOutline::CheckFields() const {
  // Negated so that NaN, which fails the comparison, is rejected too.
  if (!(width >= 0)) return "width must be 0 or more";
  return {};
}

}  // namespace platform::ui
