#pragma once

#include "game/levels/car_contact.h"
#include "platform/core/component.h"
#include "platform/core/template.h"

namespace skidlane {

// The car's gust trigger: loose bodies the drifting car sweeps past are tossed up.
class WindPlayerScript : public platform::Component {
 public:
  static void Fields(platform::FieldSet<WindPlayerScript>& f);

  LevelCar* thisPlayer = nullptr;

  void OnTriggerEnter(const platform::TriggerContact& contact) override;
  std::string CheckFields() const override;
};

}  // namespace skidlane
