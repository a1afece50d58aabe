#pragma once

#include <vector>

#include "game/levels/car_contact.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/template.h"

namespace skidlane {

// A train ("Intract": interact) running its track from startPos to endPos at 20 units per second,
// over and over.
class IntractTrainScript : public CarContact {
 public:
  CarContactOrder ContactOrder() const override { return CarContactOrder::kCrash; }
  static constexpr float kSpeed = 20;

  static void Fields(platform::FieldSet<IntractTrainScript>& f);

  platform::SceneObject* startPos = nullptr;
  platform::SceneObject* endPos = nullptr;
  platform::Vector3 roateTrain{0};
  float startTime = 0;
  std::vector<platform::Vector3> path;

  void onLevelReset();
  void StopMove();

  void OnCreate() override;
  void OnFirstFrame() override { onLevelReset(); }
  std::string CheckFields() const override;
};

}  // namespace skidlane
