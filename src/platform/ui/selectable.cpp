/*
 * Answers whether a control may act, asking the canvas groups only while its own flag is set.
 */
#include "platform/ui/selectable.h"

#include "platform/core/scene_object.h"
#include "platform/ui/canvas_group.h"

namespace platform::ui {

bool Selectable::IsInteractable() const {
  return interactable && EffectiveGroupState(Object()).interactable;
}

}  // namespace platform::ui
