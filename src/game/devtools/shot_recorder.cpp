/*
 * Keeps an armed car's ground path and its first failing contact. Arm empties the previous record,
 * physics steps then add points, and contacts are classed by FailingKind; disarming stops both but
 * leaves the results readable.
 */
#include "game/devtools/shot_recorder.h"

#include "game/gameplay/player_manager.h"
#include "game/levels/human_script.h"
#include "game/levels/interact_drift_car.h"
#include "game/levels/interact_move_car.h"
#include "game/levels/intract_cube_move_script.h"
#include "game/levels/intract_train_script.h"
#include "game/levels/markers.h"
#include "platform/core/scene_object.h"
#include "platform/core/template.h"

namespace skidlane {

SKIDLANE_COMPONENT(ShotRecorder);

void ShotRecorder::Arm(platform::Vector3 origin) {
  armed_ = true;
  origin_ = origin;
  path_.clear();
  hit_kind_.clear();
  hit_object_.clear();
}

// The first match wins, so an object carrying both BorderScript and PlayerManager is reported as
// "Border".
std::string ShotRecorder::FailingKind(const platform::SceneObject& object) {
  // The order of the car's own contact tests.
  if (object.GetComponent<IntractObjectScript>()) return "Obstacle";
  if (object.GetComponent<BorderScript>()) return "Border";
  if (object.GetComponent<PlayerManager>()) return "Car";
  if (object.GetComponent<IntractTrainScript>()) return "Train";
  if (object.GetComponent<InteractMoveCar>()) return "LaneCar";
  if (object.GetComponent<IntractCubeMoveScript>()) return "Block";
  if (object.GetComponent<InteractDriftCar>()) return "CirclingCar";
  if (object.GetComponent<HumanScript>()) return "Pedestrian";
  return {};
}

void ShotRecorder::OnPhysicsStep() {
  if (!armed_) return;
  // Height is dropped: with origin (10, 0, 50), a car at (12, 1, 58) adds (2, 8).
  const platform::Vector3 p = GetTransform().Position() - origin_;
  path_.emplace_back(p.x, p.z);
}

void ShotRecorder::OnContactBegin(const platform::Contact& contact) {
  // A filled hit_kind_ acts as the latch: later contacts cannot replace the first failing one
  // until Arm clears it.
  if (!armed_ || !hit_kind_.empty() || !contact.other) return;
  std::string kind = FailingKind(*contact.other);
  if (kind.empty()) return;
  hit_kind_ = std::move(kind);
  hit_object_ = contact.other->Path();
}

}  // namespace skidlane
