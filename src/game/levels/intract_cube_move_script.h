#pragma once

#include <vector>

#include "game/levels/car_contact.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/template.h"

namespace skidlane {

// A block sliding round a closed route ("Intract": interact). It starts at the route's last point;
// reaching path[i] turns it to defaultRotate[i], the heading of the leg that starts there.
class IntractCubeMoveScript : public CarContact {
 public:
  CarContactOrder ContactOrder() const override { return CarContactOrder::kSlidingBlock; }
  void OnCarCrash() override { StopMove(); }
  static void Fields(platform::FieldSet<IntractCubeMoveScript>& f);

  std::vector<platform::Vector3> path;
  std::vector<platform::Vector3> defaultRotate;
  float speed = 0;  // units per second; 0 means 5

  void onLevelReset();
  void StopMove();

  void OnCreate() override;
  void OnFirstFrame() override { onLevelReset(); }
  std::string CheckFields() const override;
};

}  // namespace skidlane
