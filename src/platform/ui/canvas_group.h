// Fades and locks a widget subtree. Effective values combine every enabled group from the
// widget up: alphas multiply, `interactable` and `blocks_touches` must hold for all; a group
// with `ignore_parent_groups` ends the walk (groups above it do not count).
//
//   group.alpha = 0.5f;             // drawn at half opacity, children included
//   group.interactable = false;     // buttons below ignore taps but still catch them
//   group.blocks_touches = false;   // taps pass through to what lies below
//   TweenAlpha(engine.Tweens(), group, 1, 0.2f);   // platform/ui/ui_tweens.h
#pragma once

#include "platform/core/component.h"
#include "platform/core/template.h"

namespace platform {
class SceneObject;
}  // namespace platform

namespace platform::ui {

class CanvasGroup : public Component {
 public:
  static void Fields(FieldSet<CanvasGroup>& f);

  float alpha = 1;
  bool interactable = true;
  bool blocks_touches = true;
  bool ignore_parent_groups = false;
};

struct GroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocks_touches = true;
};

// The combined groups of an object and its ancestors.
GroupState EffectiveGroupState(const SceneObject& object);

namespace detail {
// The state below `object` given the state of its parent, for walks from the root down.
GroupState ApplyGroups(const SceneObject& object, const GroupState& parent);
}  // namespace detail

}  // namespace platform::ui
