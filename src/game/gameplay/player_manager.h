#pragma once

#include <array>
#include <vector>

#include "game/gameplay/shot_model.h"
#include "game/levels/car_contact.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/template.h"
#include "platform/physics/physics.h"

namespace skidlane {

class ParkingScript;

// The player's car: waits at its start point turned to the aim, drives a fired shot with a
// physics body, constant force and a drift spin, and ends the shot by parking in a free slot
// or failing on a contact.
class PlayerManager : public LevelCar {
 public:
  static void Fields(platform::FieldSet<PlayerManager>& f);

  platform::SceneObject* skinParent = nullptr;
  std::vector<platform::PhysicsMaterial*> roadMaterialLst;  // [0] slides freely, [1] stops quickly
  platform::Rigidbody* playerBody = nullptr;
  platform::ConstantForce* playerConstantForce = nullptr;
  platform::BoxCollider* boxCollider = nullptr;
  float currentAngle = 0;
  bool isFlied = false;
  platform::SceneObject* skinTrans = nullptr;
  platform::SequenceHandle driftCoro;
  int playerType = 0;
  std::array<platform::Vector3, 3> playerOrignPosLst{
      platform::Vector3(0, 0, 0), platform::Vector3(-2.5f, 0, 0), platform::Vector3(2.5f, 0, 0)};

  void Init(int type);
  void InitSkin();
  void onSkinChange(int id);
  // Loads the current skin's model ahead, on a car not yet in play; InitSkin keeps it then.
  void PreloadSkin();
  void ResetPlayer();
  void LookAt(float angle);
  // Fires `shot` from the waiting state; the car drives it without asking anyone else.
  void DriftMove(const ShotModel& shot);
  bool IsDrifting() const override { return isDrifting; }
  void SetIsDrifting(bool value);

  // >> contacts
  // Another drifting car that touches this one (waiting or parked) fails.
  CarContactOrder ContactOrder() const override { return CarContactOrder::kCrash; }
  void OnContactBegin(const platform::Contact& contact) override;
  void OnContactEnd(const platform::Contact& contact) override;
  void OnTriggerStay(const platform::TriggerContact& contact) override;

  void OnActivate() override;
  void OnDeactivate() override;
  std::string CheckFields() const override;

 private:
  platform::Sequence waitForDrift(ShotModel shot);
  platform::Sequence driftEndAnimation(ParkingScript* thisPark);
  void playerToPark(ParkingScript* thisPark);
  void failContact(const platform::Contact& contact);
  void setMaterial(std::size_t index);

  bool isDrifting = false;
  bool drift_started_ = false;
  int loaded_skin_ = -1;         // the skin id skinTrans was loaded for
  bool skin_preloaded_ = false;  // loaded ahead and not yet in play
  platform::Subscriptions subscriptions_;
};

}  // namespace skidlane
