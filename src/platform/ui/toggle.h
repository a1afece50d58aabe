// An on/off control. A tap flips it; in a ToggleGroup that does not allow switching off, a tap
// on the toggle that is on does nothing, and turning one on turns the others off. `graphic`
// (the check mark) is shown while on. Changes run the bound operations with the new state
// (operations taking a bool receive it) and the code listeners of `value_changed`.
//
//   {"type": "Toggle", "is_on": true, "graphic": "Check", "group": "..",
//    "on_value_changed": [{"component": "SkinPage", "method": "OnSkinBtnClick"}]}
#pragma once

#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/core/template.h"
#include "platform/ui/selectable.h"
#include "platform/ui/toggle_group.h"
#include "platform/ui/ui_action.h"

namespace platform {
class SceneObject;
}  // namespace platform

namespace platform::ui {

class Toggle : public Selectable {
 public:
  static void Fields(FieldSet<Toggle>& f);

  bool is_on = false;
  SceneObject* graphic = nullptr;
  ToggleGroup* group = nullptr;
  std::vector<UiAction> on_value_changed;
  Event<void(bool)> value_changed;

  bool IsOn() const { return is_on; }
  // Sets the state; listeners run only on a change.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  bool Click() override;

  void OnActivate() override;
  void OnDeactivate() override;
  std::string CheckFields() const override;

 private:
  void Apply(bool on, bool notify);
  Ref<ToggleGroup> joined_;
};

}  // namespace platform::ui
