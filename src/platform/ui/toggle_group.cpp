/*
 * Holds the toggles that have joined and, when one turns on, turns off the others that are on.
 */
#include "platform/ui/toggle_group.h"

#include <algorithm>

#include "platform/ui/toggle.h"

namespace platform::ui {

SKIDLANE_COMPONENT(ToggleGroup);

void ToggleGroup::Fields(FieldSet<ToggleGroup>& f) {
  f.Field("allow_switch_off", &ToggleGroup::allow_switch_off);
}

void ToggleGroup::Join(Toggle& toggle) {
  if (std::find(members_.begin(), members_.end(), &toggle) == members_.end())
    members_.push_back(&toggle);
}

void ToggleGroup::Leave(Toggle& toggle) {
  std::erase(members_, &toggle);
}

void ToggleGroup::TurnedOn(Toggle& toggle, bool notify) {
  // Loops over a copy, because listeners run by SetIsOn may activate or deactivate toggles, and
  // changing members_ during the loop would invalidate its iterators.
  for (Toggle* other : std::vector<Toggle*>(members_)) {
    if (other == &toggle || !other->is_on) continue;
    if (notify)
      other->SetIsOn(false);
    else
      other->SetIsOnWithoutNotify(false);
  }
}

}  // namespace platform::ui
