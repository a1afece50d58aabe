#pragma once

#include <string>

#include "game/services/load_ahead.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/template.h"

namespace skidlane {

// The wheel effect of one wheel: a copy of a trail template under the wheel, its child 0 the
// particles and its child 1 the trail renderer that lays the wheel's track on the road. The
// player's wheels wear the equipped trail; other cars' wheels one chosen by the player's progress.
class WheelScript : public platform::Component, public LoadAhead {
 public:
  static void Fields(platform::FieldSet<WheelScript>& f);

  bool isPlayerWheel = false;
  platform::SceneObject* effGo = nullptr;
  platform::SceneObject* particles = nullptr;
  platform::SceneObject* trails = nullptr;

  // The trail template other cars wear at a level index ("trails/Trail_1" .. "trails/Trail_9").
  static std::string OtherTrailName(int level);

  // Copies the trail in ahead; activation keeps it unless the trail to wear changed meanwhile.
  void LoadBeforePlay() override;

  void onPlayerWheelEffChange(int id);
  void onWheelTrailSwitch(bool open);
  void onWheeTrailParticlesSwitch(bool open);

  void OnActivate() override;
  void OnDeactivate() override;
  void OnFirstFrame() override;

 private:
  void LoadTrail();
  void dropHolder();
  void layOnRoad();
  platform::Result<const platform::TemplateNode*> TrailToWear();
  platform::Subscriptions subscriptions_;
  std::string loaded_trail_;  // the template effGo was copied from
  bool trail_preloaded_ = false;
};

}  // namespace skidlane
