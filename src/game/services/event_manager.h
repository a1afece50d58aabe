#pragma once

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace platform {
class SceneObject;
}

namespace skidlane {

using WheelTrailSwitch = void(bool open);
using WheeTrailParticlesSwitch = void(bool open);
using ParkChange = void(int parkIndex, int maxParkCnt);
using LookAtChange = void(platform::SceneObject* lookTrans);
using PlayerWheelEffChange = void(int id);
using CoinChange = void(int coin);
using SkinChange = void(int id);
using WheelRotateOpen = void(bool open);

// The game's event hub: lives for the whole process, carries the eight game events and fixes
// the frame pacing when it starts.
class EventManager : public platform::Component {
 public:
  static EventManager* Instance();

  platform::Event<WheelTrailSwitch> OnWheelTrailSwitch;
  platform::Event<WheeTrailParticlesSwitch> OnWheeTrailParticlesSwitch;
  platform::Event<ParkChange> OnParkChange;
  platform::Event<LookAtChange> OnLookAtChange;
  platform::Event<PlayerWheelEffChange> OnPlayerWheelEffChange;
  platform::Event<CoinChange> OnCoinChange;
  platform::Event<SkinChange> OnSkinChange;
  platform::Event<WheelRotateOpen> OnWheelRotateOpen;

  void OnCreate() override;
};

}  // namespace skidlane
