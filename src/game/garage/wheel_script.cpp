#include "game/garage/wheel_script.h"

#include <algorithm>

#include "game/services/event_manager.h"
#include "game/services/progress/application_model.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/scene_object.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/trail_renderer.h"

namespace skidlane {

SKIDLANE_COMPONENT(WheelScript);

namespace {
// The track lies this far above the floor of the car: clear of the road even while the
// driving car settles a few hundredths into it.
constexpr float kTrackLift = 0.08f;
}  // namespace

void WheelScript::Fields(platform::FieldSet<WheelScript>& f) {
  f.Field("isPlayerWheel", &WheelScript::isPlayerWheel);
}

std::string WheelScript::OtherTrailName(int level) {
  const int scenes = ApplicationModel::GetMaxScene();
  const int n = scenes == 0 ? 0 : (level / 10) / scenes;
  return "trails/Trail_" + std::to_string(std::clamp(n, 0, 8) + 1);
}

void WheelScript::LoadTrail() {
  platform::Engine& engine = GetEngine();
  if (effGo == &Object()) {
    // The wheel was its own holder: it stays, only its effect stops showing.
    if (auto* trail = trails ? trails->GetComponent<platform::TrailRenderer>() : nullptr) {
      trail->Clear();
      trail->emitting = false;
    }
    if (particles) particles->SetActive(false);
  } else if (effGo) {
    dropHolder();
  }
  effGo = particles = trails = nullptr;

  loaded_trail_.clear();
  platform::Result<const platform::TemplateNode*> trail = TrailToWear();
  if (!trail) {
    platform::Log::Error(trail.error());
    return;
  }
  platform::Result<platform::SceneObject*> made =
      engine.Instantiate(**trail, &Object(), (*trail)->name);
  if (!made) {
    platform::Log::Error(made.error());
    return;
  }
  effGo = *made;
  loaded_trail_ = (*trail)->name;
  effGo->GetTransform().SetLocalPosition({0, 0, 0});
  particles = effGo->Child(0);
  trails = effGo->Child(1);
  layOnRoad();
}

platform::Result<const platform::TemplateNode*> WheelScript::TrailToWear() {
  if (isPlayerWheel) return ApplicationModel::GetCurrentTrail();
  return GetEngine().GetResources().LoadTemplate(OtherTrailName(ApplicationModel::CurrentLevel()));
}

void WheelScript::LoadBeforePlay() {
  if (effGo) return;
  LoadTrail();
  trail_preloaded_ = effGo != nullptr;
}

void WheelScript::dropHolder() {
  GetEngine().Destroy(*effGo);
  // Out of the wheel now, so the wheel's children are its own and the new effect only.
  effGo->SetParent(nullptr, false);
  effGo->SetActive(false);
  effGo = nullptr;
}

void WheelScript::layOnRoad() {
  auto* trail = trails ? trails->GetComponent<platform::TrailRenderer>() : nullptr;
  if (!trail) return;
  // The wheel's parent is the car model, whose origin is the car's floor.
  const platform::SceneObject* car = Object().Parent();
  const float floor = car ? car->GetTransform().Position().y : 0;
  trail->offset = {0, floor + kTrackLift - trails->GetTransform().Position().y, 0};
}

void WheelScript::OnActivate() {
  if (trail_preloaded_) {
    trail_preloaded_ = false;
    platform::Result<const platform::TemplateNode*> wear = TrailToWear();
    if (!wear || (*wear)->name != loaded_trail_) LoadTrail();
  }
  if (!effGo) LoadTrail();
  EventManager* hub = EventManager::Instance();
  if (!hub) return;
  subscriptions_.Add(hub->OnWheelTrailSwitch, this, &WheelScript::onWheelTrailSwitch);
  subscriptions_.Add(hub->OnWheeTrailParticlesSwitch, this,
                     &WheelScript::onWheeTrailParticlesSwitch);
  if (isPlayerWheel)
    subscriptions_.Add(hub->OnPlayerWheelEffChange, this, &WheelScript::onPlayerWheelEffChange);
}

void WheelScript::OnDeactivate() {
  subscriptions_.Clear();
}

void WheelScript::OnFirstFrame() {
  // A wheel built with its own particles and trail (two children of its own) is its own holder;
  // an effect copied in at activation does not count, and goes.
  const std::size_t own = Object().ChildCount() - (effGo && effGo != &Object() ? 1 : 0);
  if (own == 2) {
    if (effGo && effGo != &Object()) dropHolder();
    effGo = &Object();
    particles = Object().Child(0);
    trails = Object().Child(1);
    layOnRoad();
  }
  if (!effGo) LoadTrail();
}

void WheelScript::onPlayerWheelEffChange(int /*id*/) {
  LoadTrail();
}

void WheelScript::onWheelTrailSwitch(bool open) {
  if (!effGo) LoadTrail();
  if (auto* trail = trails ? trails->GetComponent<platform::TrailRenderer>() : nullptr)
    trail->emitting = open;
}

void WheelScript::onWheeTrailParticlesSwitch(bool open) {
  if (!effGo) LoadTrail();
  auto* trail = trails ? trails->GetComponent<platform::TrailRenderer>() : nullptr;
  if (open) {
    if (trail) trail->emitting = true;
    if (particles) particles->SetActive(true);
    return;
  }
  if (trail) {
    trail->Clear();
    trail->emitting = false;
  }
  if (particles) particles->SetActive(false);
}

}  // namespace skidlane
