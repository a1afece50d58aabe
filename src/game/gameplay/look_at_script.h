#pragma once

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"

namespace skidlane {

// Keeps its object turned towards the current car, which the game flow announces.
class LookAtScript : public platform::Component {
 public:
  platform::Ref<platform::SceneObject> lookTrans;

  void onLookAtChange(platform::SceneObject* thisTrans);

  void OnActivate() override;
  void OnDeactivate() override;
  void OnPhysicsStep() override;

 private:
  platform::Subscriptions subscriptions_;
};

}  // namespace skidlane
