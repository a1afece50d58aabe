#include "game/levels/wind_player_script.h"

#include "game/levels/level_checks.h"
#include "platform/physics/physics.h"

namespace skidlane {

SKIDLANE_COMPONENT(WindPlayerScript);

void WindPlayerScript::Fields(platform::FieldSet<WindPlayerScript>& f) {
  f.Field("thisPlayer", &WindPlayerScript::thisPlayer);
}

std::string WindPlayerScript::CheckFields() const {
  if (!thisPlayer) return "thisPlayer must name the car the gust belongs to";
  return HasTriggerCollider(Object())
             ? ""
             : "the gust needs a trigger BoxCollider (\"is_trigger\": true) on its object";
}

void WindPlayerScript::OnTriggerEnter(const platform::TriggerContact& contact) {
  if (!thisPlayer || !thisPlayer->IsDrifting() || !contact.other) return;
  auto* body = contact.other->GetComponent<platform::Rigidbody>();
  // Only loose bodies fly: a velocity given to a kinematic one (a waiting car) would wait
  // inside it and throw it up the moment it is next made dynamic.
  if (body && !body->IsKinematic()) body->SetVelocity({0, 9, 0});
}

}  // namespace skidlane
