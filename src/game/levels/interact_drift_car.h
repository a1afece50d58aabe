#pragma once

#include "game/levels/car_contact.h"
#include "platform/core/component.h"
#include "platform/core/template.h"

namespace skidlane {

// A car circling a pivot: the component turns driftPoint, which carries the car.
class InteractDriftCar : public CarContact {
 public:
  CarContactOrder ContactOrder() const override { return CarContactOrder::kCirclingCar; }
  // The pivot stops turning, so the car stops circling.
  void OnCarCrash() override;
  static void Fields(platform::FieldSet<InteractDriftCar>& f);

  platform::SceneObject* driftPoint = nullptr;
  float duration = 0;  // seconds per turn; 0 means 0.5

  void onLevelReset();
  void StopMove();

  void OnCreate() override;
  void OnFirstFrame() override { onLevelReset(); }
  std::string CheckFields() const override;
};

}  // namespace skidlane
