/*
 * Maps layout keys to Button's members, checks the bound actions and turns a permitted click into
 * handler calls.
 */
#include "platform/ui/button.h"

namespace platform::ui {

SKIDLANE_COMPONENT(Button);

void Button::Fields(FieldSet<Button>& f) {
  f.Field("interactable", &Button::interactable)
      .Field("on_click", &Button::on_click)
      .Field("cancel", &Button::cancel)
      .Field("disabled_tint", &Button::disabled_tint);
}

std::string Button::CheckFields() const {
  if (std::string error = CheckActions(on_click, ActionParameter::kNone); !error.empty())
    return "on_click: " + error;
  return {};
}

bool Button::Click() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return false;
  // The state is tested once, above: an `on_click` operation that disables the button does not
  // stop `clicked`.
  InvokeAll(on_click);
  clicked.Raise();
  return true;
}

}  // namespace platform::ui
