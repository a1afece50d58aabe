/*
 * Drives one car from its start spot to a parked or failed end. Init caches the physics parts that
 * the later methods use, and DriftMove then hands the shot to a sequence that changes the body's
 * force phase by phase while the contact and trigger callbacks watch for an ending. Those
 * callbacks react only while isDrifting is set, and clearing it through SetIsDrifting also stops
 * the phase sequence, so an ending can set its own forces without having them overwritten. A
 * parked car then settles, rocks, is handed to its slot and asks the game controller for the next
 * step.
 */
#include "game/gameplay/player_manager.h"

#include <cmath>

#include "game/gameplay/camera_animation.h"
#include "game/gameplay/game_manager.h"
#include "game/gameplay/screen_switch.h"
#include "game/gameplay/shot_model.h"
#include "game/levels/car_contact.h"
#include "game/levels/parking_script.h"
#include "game/levels/pick_up_object_script.h"
#include "game/services/audio_manager.h"
#include "game/services/event_manager.h"
#include "game/services/load_ahead.h"
#include "game/services/progress/application_model.h"
#include "game/services/progress/skin_controller.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/core/tween.h"

namespace skidlane {

using platform::Vector3;
using UIType = ScreenSwitch::UIType;

SKIDLANE_COMPONENT(PlayerManager);

namespace {
// Shot accelerations are multiplied by the body's mass to get forces, so the car follows the model
// whatever mass is set here.
constexpr float kShotMass = 5;
constexpr float kParkDistance = 3;  // the car's centre must come closer than this to the slot's
constexpr float kRampPull = 45;     // extra downward pull while flying, per second squared
constexpr int kSettleSteps = 4;     // physics steps a parked car slides before it stops dead
}  // namespace

void PlayerManager::Fields(platform::FieldSet<PlayerManager>& f) {
  f.Field("skinParent", &PlayerManager::skinParent)
      .Field("roadMaterialLst", &PlayerManager::roadMaterialLst);
}

// Returns the first problem found, or an empty text when the set-up is complete. The components
// tested here are the ones Init fetches, and most later methods use them without a null test.
std::string PlayerManager::CheckFields() const {
  if (!skinParent) return "skinParent must name the holder of the car model";
  if (roadMaterialLst.size() < 2)
    return "roadMaterialLst needs two materials: [0] driving, [1] stopped";
  if (!Object().GetComponent<platform::Rigidbody>()) return "the car needs a Rigidbody";
  if (!Object().GetComponent<platform::ConstantForce>()) return "the car needs a ConstantForce";
  if (!Object().GetComponent<platform::BoxCollider>()) return "the car needs a BoxCollider";
  return {};
}

void PlayerManager::OnActivate() {
  if (EventManager* hub = EventManager::Instance())
    subscriptions_.Add(hub->OnSkinChange, this, &PlayerManager::onSkinChange);
}

void PlayerManager::OnDeactivate() {
  subscriptions_.Clear();
}

// Must run before a shot, since DriftMove returns without firing while the body or the constant
// force is unset. The type is stored first because InitSkin resets the car to the start spot it
// selects.
void PlayerManager::Init(int type) {
  playerType = type;
  playerBody = Object().GetComponent<platform::Rigidbody>();
  playerConstantForce = Object().GetComponent<platform::ConstantForce>();
  boxCollider = Object().GetComponent<platform::BoxCollider>();
  InitSkin();
}

void PlayerManager::InitSkin() {
  ResetPlayer();
  GetTransform().SetLocalEuler({0, 0, 0});
  // The preload flag is used up here, so it spares one load at most. The model is kept only if it
  // exists and its id is still the current skin; otherwise it is loaded again.
  const bool preloaded = skin_preloaded_;
  skin_preloaded_ = false;
  if (preloaded && skinTrans && loaded_skin_ == ApplicationModel::CurrentSkinId().Get()) return;
  onSkinChange(0);
}

void PlayerManager::PreloadSkin() {
  onSkinChange(0);
  skin_preloaded_ = true;
  if (skinTrans)
    for (LoadAhead* part : skinTrans->GetComponentsInChildren<LoadAhead>(true))
      part->LoadBeforePlay();
}

// The id argument is ignored and the current skin is read from the services, which is why callers
// can pass 0.
void PlayerManager::onSkinChange(int) {
  SkinController* skins = SkinController::Instance();
  if (!skins || !skinParent) return;
  skinTrans = skins->LoadCurrentSkin(skinParent);
  loaded_skin_ = ApplicationModel::CurrentSkinId().Get();
  if (!skinTrans) return;
  skinTrans->GetTransform().SetLocalPosition({0, 0, 0});
  skinTrans->GetTransform().SetLocalRotation(platform::Quaternion(1, 0, 0, 0));
}

void PlayerManager::setMaterial(std::size_t index) {
  if (boxCollider && index < roadMaterialLst.size() && roadMaterialLst[index])
    boxCollider->SetMaterial(*roadMaterialLst[index]);
}

void PlayerManager::ResetPlayer() {
  if (playerConstantForce) playerConstantForce->SetRelativeForce({0, 0, 0});
  if (playerBody) playerBody->SetDrag(0);
  setMaterial(0);
  // A type outside 0 to 2 falls back to the first start spot.
  GetTransform().SetLocalPosition(
      playerOrignPosLst[playerType >= 0 && playerType < 3 ? playerType : 0]);
  if (playerBody) {
    playerBody->SetUseGravity(true);
    playerBody->SetKinematic(true);
  }
}

// Also puts the car back on its start spot and makes it kinematic again, so it is meant for a
// waiting car, not a moving one.
void PlayerManager::LookAt(float angle) {
  GetTransform().SetLocalEuler({0, angle, 0});
  ResetPlayer();
}

void PlayerManager::DriftMove(const ShotModel& shot) {
  if (!playerBody || !playerConstantForce) return;
  // Mass comes before the force, which is computed from it, and the body must stop being kinematic
  // or the force would not move it.
  playerBody->SetMass(kShotMass);
  playerBody->SetKinematic(false);
  isFlied = false;
  if (CameraAnimation* camera = CameraAnimation::Instance()) camera->FieldScaler();
  SetIsDrifting(true);
  playerConstantForce->SetForce(shot.SpeedUpAcc * playerBody->Mass());
  drift_started_ = true;
  driftCoro = StartSequence(waitForDrift(shot));
}

// The phases change on the physics step at which the shot model's phase ends, whatever the
// frame rate: the first step after the release is the model's time 0. A phase end inside a
// step takes that step's share of the lateral push, so the car's velocity matches the model's.
platform::Sequence PlayerManager::waitForDrift(ShotModel shot) {
  // Kept for the end of the shot, where its sign picks the side the parked car rocks to.
  currentAngle = shot.currentAngle;
  constexpr float kStep = platform::Time::kFixedStep;
  co_await platform::PhysicsSteps(static_cast<int>(std::lround(ShotModel::kSpeedUpTime / kStep)));
  GetEngine()
      .Tweens()
      .RotateLocal(Object(), {0, shot.driftSpin, 0}, shot.spinSeconds, platform::RotateMode::kAdd)
      .SetDelay(ShotModel::kSpinDelay)
      .SetPhysicsStep();  // the body turns the same way at any frame rate
  // Sets the model's launch velocity outright, so small errors from the speed-up phase are not
  // carried on.
  playerBody->SetVelocity(shot.ShootVel);
  playerConstantForce->SetForce(shot.SlowDownAcc * playerBody->Mass());
  const float steps = shot.CurrentSlowDownTime / kStep;
  // The small margin absorbs float error: 11.9996 steps count as 12 whole ones with no share left,
  // while 12.4 gives 12 whole steps and a share of 0.4.
  const int whole = static_cast<int>(std::floor(steps + 1e-3f));
  const float share = steps - static_cast<float>(whole);
  co_await platform::PhysicsSteps(whole);
  if (share > 1e-3f) {
    // Read back from the body rather than from the shot, because leaving a ramp may have added a
    // downward pull that must survive. Only x, the lateral push, is scaled.
    const Vector3 force = playerConstantForce->Force();
    playerConstantForce->SetForce({force.x * share, force.y, force.z});
    co_await platform::PhysicsSteps(1);
  }
  const Vector3 force = playerConstantForce->Force();
  playerConstantForce->SetForce({0, force.y, force.z});
}

void PlayerManager::SetIsDrifting(bool value) {
  isDrifting = value;
  AudioManager* audio = AudioManager::Instance();
  if (value) {
    if (audio) audio->AudioDrift();
    return;
  }
  // Without this stop the sequence would wake later and set shot forces on a car that has parked
  // or crashed. The flag keeps a handle that was never started from being stopped.
  if (drift_started_) driftCoro.Stop();
  if (audio) audio->AudioDriftOff();
}

// >> contacts

void PlayerManager::failContact(const platform::Contact& contact) {
  playerConstantForce->SetForce({0, 0, 0});
  setMaterial(1);
  playerBody->SetDrag(3);
  playerBody->SetMass(3);
  // A contact without points reports the car's own position instead.
  const Vector3 point =
      contact.points.empty() ? GetTransform().Position() : contact.points.front().point;
  if (GameManager* game = GameManager::Instance()) game->LevelFail(point);
}

void PlayerManager::OnContactBegin(const platform::Contact& contact) {
  if (!isDrifting || !contact.other) return;
  platform::SceneObject& other = *contact.other;
  const std::vector<CarContact*> things = other.GetComponents<CarContact>();
  auto first_of = [&things](CarContactOrder order) -> CarContact* {
    for (CarContact* thing : things)
      if (thing->ContactOrder() == order) return thing;
    return nullptr;
  };
  // The tests run in a fixed order and independently: each kind that matches reacts once.
  for (int i = 0; i <= static_cast<int>(CarContactOrder::kPedestrian); ++i) {
    const auto order = static_cast<CarContactOrder>(i);
    if (order == CarContactOrder::kGround) {
      // Ground is recognised by object name, not by a component, and matters only after a jump.
      if (isFlied && other.Name() == "Ground") {
        if (EventManager* hub = EventManager::Instance()) hub->OnWheelTrailSwitch.Raise(true);
        isFlied = false;
      }
      continue;
    }
    CarContact* thing = first_of(order);
    if (!thing) continue;
    if (thing->ContactEffect() == CarContactEffect::kJump) {
      if (isFlied) continue;
      const Vector3 v = playerBody->Velocity();
      // A rising car gains extra lift: velocity (0, 2, 10) becomes (0, 2.9, 10.5).
      playerBody->SetVelocity(1.05f * v + Vector3(0, 0.4f * v.y, 0));
      continue;
    }
    // Drifting ends first, so the phase sequence is stopped before failContact clears the force.
    SetIsDrifting(false);
    thing->OnCarCrash();
    failContact(contact);
  }
}

void PlayerManager::OnContactEnd(const platform::Contact& contact) {
  if (!contact.other || isFlied) return;
  bool jump = false;
  for (CarContact* thing : contact.other->GetComponents<CarContact>())
    jump = jump || thing->ContactEffect() == CarContactEffect::kJump;
  if (!jump) return;
  isFlied = true;
  // Added to the force in place, so the shot's push continues; at mass 5 the pull is 225 downward.
  // The isFlied test above keeps it from being added twice in one flight.
  playerConstantForce->SetForce(playerConstantForce->Force() +
                                Vector3(0, -kRampPull * playerBody->Mass(), 0));
  if (EventManager* hub = EventManager::Instance()) hub->OnWheelTrailSwitch.Raise(false);
}

void PlayerManager::OnTriggerStay(const platform::TriggerContact& contact) {
  if (!contact.other || !isDrifting) return;
  platform::SceneObject& other = *contact.other;
  auto* slot = other.GetComponent<ParkingScript>();
  // Tested on every step of overlap, because the car usually enters the trigger before its centre
  // is close enough. A taken slot is passed over.
  if (slot && !slot->IsParking() &&
      glm::distance(other.GetTransform().Position(), GetTransform().Position()) < kParkDistance) {
    playerBody->SetDrag(3);
    setMaterial(1);
    // Clearing the flag makes the next trigger step return early, so the parking sequence starts
    // once.
    SetIsDrifting(false);
    playerConstantForce->SetForce({0, 0, 0});
    playerBody->SetAngularVelocity({0, 0, 0});
    StartSequence(driftEndAnimation(slot));
  }
  if (auto* pickup = other.GetComponent<PickUpObjectScript>()) pickup->PickUp();
}

platform::Sequence PlayerManager::driftEndAnimation(ParkingScript* thisPark) {
  // The waits below can outlast the slot, so it is held by a reference that can be tested after
  // each one.
  platform::Ref<ParkingScript> slot = thisPark;
  if (GameManager* game = GameManager::Instance()) game->IsBlockTouch = true;
  // The car slides on for 0.08 s, counted in physics steps so that it comes to rest at the same
  // place at any frame rate. The step that parked it counts as the first.
  co_await platform::PhysicsSteps(kSettleSteps + 1);
  playerBody->SetVelocity({0, 0, 0});
  playerBody->SetAngularVelocity({0, 0, 0});
  // Stopped dead: it sleeps through the rock (a pose the tween sets) and while it stays parked.
  playerBody->Sleep();
  platform::TweenEngine& tweens = GetEngine().Tweens();
  // The drift spin may still be turning the body and would fight the rock.
  tweens.Kill(&Object());
  const Vector3 r = GetTransform().LocalEuler();
  // A shot at 15 degrees rocks to -20 and one at -15 to +20; the completion step then returns the
  // car to r.
  const Vector3 rock = r + Vector3(0, 0, currentAngle >= 0 ? -20.0f : 20.0f);
  platform::SceneObject& self = Object();
  tweens.RotateLocal(self, rock, 0.2f).SetPhysicsStep().OnComplete([&self, r] {
    self.GetEngine().Tweens().RotateLocal(self, r, 0.2f).SetPhysicsStep();
  });
  if (!slot) co_return;  // the level was rebuilt under the car
  slot->SetIsParking(true);
  // Raised before the event, so listeners receive the count with this car included.
  ApplicationModel::CurrentParkIndex() += 1;
  if (EventManager* hub = EventManager::Instance())
    hub->OnParkChange.Raise(ApplicationModel::CurrentParkIndex(),
                            ApplicationModel::CurrentParkCnt());
  if (ScreenSwitch* ui = ScreenSwitch::Instance()) ui->ShowPopUp(UIType::_PARKINGCOMPLETE);
  if (AudioManager* audio = AudioManager::Instance()) audio->AudioParking();
  // Longer than the two 0.2 s halves of the rock, so the car is level again before the slot
  // receives it.
  co_await platform::Wait(0.5f);
  if (!slot) co_return;
  playerToPark(slot.get());
  if (GameManager* game = GameManager::Instance()) game->GoNext();
}

void PlayerManager::playerToPark(ParkingScript* thisPark) {
  // Replaces the heavy drag used for stopping with light values, then sleeps last because changing
  // the mass wakes the body.
  playerBody->SetMass(5);
  playerBody->SetDrag(0.25f);
  playerBody->SetAngularDrag(0.25f);
  playerBody->Sleep();  // the mass above woke it; it costs nothing until another car touches it
  thisPark->ReceivePlayer(this);
}

}  // namespace skidlane
