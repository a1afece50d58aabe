// A control that runs handlers when tapped: the operations bound in the layout, then the
// code listeners of `clicked`.
//
//   {"type": "Button", "on_click": [{"target": "", "component": "LevelFail",
//                                    "method": "OnRetryBtnClick"}]}
//   button.clicked.Add(this, &Garage::OnBuy);   // remove it where it was added
// A button with "cancel": true is the screen's way back: escape (or a controller's B) presses
// it while it is on screen and uncovered.
#pragma once

#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/template.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_action.h"

namespace platform::ui {

class Button : public Selectable {
 public:
  static void Fields(FieldSet<Button>& f);

  std::vector<UiAction> on_click;
  bool cancel = false;
  // Multiplies the colour of everything drawn on and under the button while it cannot be
  // pressed, so it looks it; white (the default) leaves the look as it is.
  Color disabled_tint{1, 1, 1, 1};
  Event<void()> clicked;

  bool Click() override;
  std::string CheckFields() const override;
};

}  // namespace platform::ui
