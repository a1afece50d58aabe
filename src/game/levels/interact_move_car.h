#pragma once

#include <vector>

#include "game/levels/car_contact.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/template.h"

namespace skidlane {

// A car driving a lane from startPos to endPos, over and over, until it is hit.
class InteractMoveCar : public CarContact {
 public:
  CarContactOrder ContactOrder() const override { return CarContactOrder::kMovingCar; }
  void OnCarCrash() override { StopMove(); }
  static void Fields(platform::FieldSet<InteractMoveCar>& f);

  platform::SceneObject* startPos = nullptr;
  platform::SceneObject* endPos = nullptr;
  platform::Vector3 defaultRotate{0};
  float startTime = 0;
  float speed = 0;  // units per second; 0 means 25
  std::vector<platform::Vector3> path;

  void onLevelReset();
  void StopMove();

  void OnCreate() override;
  void OnFirstFrame() override { onLevelReset(); }
  std::string CheckFields() const override;
};

}  // namespace skidlane
