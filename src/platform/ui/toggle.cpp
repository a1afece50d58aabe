/*
 * Keeps a toggle's state, its graphic and its group in step. Taps and code both end in Apply,
 * which stores the state, shows or hides the graphic, turns off the rest of the group and only
 * then tells the listeners. Group membership runs from OnActivate to OnDeactivate.
 */
#include "platform/ui/toggle.h"

#include "platform/core/scene_object.h"

namespace platform::ui {

SKIDLANE_COMPONENT(Toggle);

void Toggle::Fields(FieldSet<Toggle>& f) {
  f.Field("interactable", &Toggle::interactable)
      .Field("is_on", &Toggle::is_on)
      .Field("graphic", &Toggle::graphic)
      .Field("group", &Toggle::group)
      .Field("on_value_changed", &Toggle::on_value_changed);
}

std::string Toggle::CheckFields() const {
  if (std::string error = CheckActions(on_value_changed, ActionParameter::kBool); !error.empty())
    return "on_value_changed: " + error;
  return {};
}

void Toggle::OnActivate() {
  if (group) {
    // Kept apart from `group`, so that OnDeactivate leaves the group that was joined even if the
    // field has changed since.
    joined_ = group;
    group->Join(*this);
  }
  if (graphic) graphic->SetActive(is_on);
}

void Toggle::OnDeactivate() {
  if (ToggleGroup* left = joined_.get()) left->Leave(*this);
  joined_ = nullptr;
}

bool Toggle::Click() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return false;
  // Holds for taps only; SetIsOn(false) from code still turns the toggle off.
  if (is_on && group && !group->allow_switch_off) return false;
  SetIsOn(!is_on);
  return true;
}

void Toggle::SetIsOn(bool on) {
  Apply(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
  Apply(on, false);
}

void Toggle::Apply(bool on, bool notify) {
  if (on == is_on) return;
  is_on = on;
  if (graphic) graphic->SetActive(on);
  if (on) {
    if (ToggleGroup* exclusive = joined_.get()) exclusive->TurnedOn(*this, notify);
  }
  if (!notify) return;
  InvokeAll(on_value_changed, on);
  value_changed.Raise(on);
}

}  // namespace platform::ui
