// Base of the controls a tap can press (Button, Toggle). A tap presses the control of the
// topmost graphic under the finger (the nearest control on that graphic's object or above
// it) and clicks it when the finger is released over the same control. The click happens
// only if the control is interactable then: its own flag and every canvas group above it.
#pragma once

#include "platform/core/component.h"

namespace platform::ui {

class Selectable : public Component {
 public:
  bool interactable = true;

  // Own flag and the canvas groups above.
  bool IsInteractable() const;
  // Does what a tap does; false when nothing happened (inactive or not interactable).
  virtual bool Click() = 0;
};

}  // namespace platform::ui
