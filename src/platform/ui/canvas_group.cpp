/*
 * Combines the canvas groups on an object with the state handed down by its parent, either one
 * step at a time or for a single object through its whole chain of ancestors.
 */
#include "platform/ui/canvas_group.h"

#include "platform/core/scene_object.h"

namespace platform::ui {

SKIDLANE_COMPONENT(CanvasGroup);

void CanvasGroup::Fields(FieldSet<CanvasGroup>& f) {
  f.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocks_touches", &CanvasGroup::blocks_touches)
      .Field("ignore_parent_groups", &CanvasGroup::ignore_parent_groups);
}

namespace detail {

GroupState ApplyGroups(const SceneObject& object, const GroupState& parent) {
  GroupState own;
  bool stops = false;
  bool any = false;
  for (const CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
    if (!group->Enabled()) continue;
    any = true;
    // Two groups of alpha 0.5 on one object give 0.25; below a parent at 0.5 the result is 0.125.
    own.alpha *= group->alpha;
    own.interactable = own.interactable && group->interactable;
    own.blocks_touches = own.blocks_touches && group->blocks_touches;
    stops = stops || group->ignore_parent_groups;
  }
  if (!any) return parent;
  // One enabled group that ignores its parents drops the inherited state for the whole object.
  if (stops) return own;
  return {parent.alpha * own.alpha, parent.interactable && own.interactable,
          parent.blocks_touches && own.blocks_touches};
}

}  // namespace detail

GroupState EffectiveGroupState(const SceneObject& object) {
  std::vector<const SceneObject*> chain;
  // Collected from the object up, then applied in reverse, because each step needs the finished
  // state of its parent.
  for (const SceneObject* o = &object; o; o = o->Parent()) chain.push_back(o);
  GroupState state;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) state = detail::ApplyGroups(**it, state);
  return state;
}

}  // namespace platform::ui
