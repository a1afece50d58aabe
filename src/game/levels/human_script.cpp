#include "game/levels/human_script.h"

#include "platform/anim/animator.h"
#include "platform/core/scene_object.h"
#include "platform/core/template.h"

namespace skidlane {

SKIDLANE_COMPONENT(HumanScript);

std::string HumanScript::CheckFields() const {
  return Object().GetComponent<platform::Animator>()
             ? ""
             : "a pedestrian needs an Animator on its own object";
}

void HumanScript::OnCreate() {
  animator = Object().GetComponent<platform::Animator>();
}

void HumanScript::OnActivate() {
  if (animator) animator->SetEnabled(true);
}

void HumanScript::Hit() {
  if (animator) animator->SetEnabled(false);
}

}  // namespace skidlane
