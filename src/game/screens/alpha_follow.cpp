/*
 * Copies the alpha of a source graphic to the CanvasGroup on the same object, once at activation
 * and again in each OnFrame.
 */
#include "game/screens/alpha_follow.h"

#include "platform/ui/ui.h"

namespace skidlane {

SKIDLANE_COMPONENT(AlphaFollow);

void AlphaFollow::Fields(platform::FieldSet<AlphaFollow>& f) {
  f.Field("source", &AlphaFollow::source);
}

std::string AlphaFollow::CheckFields() const {
  if (!source) return "source (an Image or a Text) must be set";
  if (!Object().GetComponent<platform::ui::CanvasGroup>())
    return "needs a CanvasGroup on its object";
  return {};
}

void AlphaFollow::follow() {
  if (!source) return;
  // The group is looked up on each call, so no pointer to it is kept.
  if (auto* group = Object().GetComponent<platform::ui::CanvasGroup>())
    group->alpha = source->color.a;
}

}  // namespace skidlane
