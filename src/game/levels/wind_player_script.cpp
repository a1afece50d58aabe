#include "game/levels/wind_player_script.h"

#include "game/gameplay/player_manager.h"
#include "platform/physics/physics.h"

namespace skidlane {

SKIDLANE_COMPONENT(WindPlayerScript);

void WindPlayerScript::Fields(platform::FieldSet<WindPlayerScript>& f) {
  f.Field("thisPlayer", &WindPlayerScript::thisPlayer);
}

void WindPlayerScript::OnTriggerEnter(const platform::TriggerContact& contact) {
  if (!thisPlayer || !thisPlayer->IsDrifting() || !contact.other) return;
  if (auto* body = contact.other->GetComponent<platform::Rigidbody>()) body->SetVelocity({0, 9, 0});
}

}  // namespace skidlane
