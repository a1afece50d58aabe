// Makes toggles exclusive: turning one on turns the others off (tabs). Toggles join the group
// named by their `group` field while they are active.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/template.h"

namespace platform::ui {

class Toggle;

class ToggleGroup : public Component {
 public:
  static void Fields(FieldSet<ToggleGroup>& f);

  bool allow_switch_off = false;

  // Toggles of the group that are active now, in the order they became active.
  const std::vector<Toggle*>& Members() const { return members_; }

 private:
  friend class Toggle;
  void Join(Toggle& toggle);
  void Leave(Toggle& toggle);
  void TurnedOn(Toggle& toggle, bool notify);
  std::vector<Toggle*> members_;
};

}  // namespace platform::ui
