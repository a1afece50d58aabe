#pragma once

#include "platform/core/component.h"
#include "platform/core/instance.h"

namespace skidlane {

// The game flow as the level's things see it; the game controller implements it and claims
// the slot when it is created.
class LevelFlow : public platform::Component {
 public:
  static LevelFlow* Instance() { return platform::SingleInstance<LevelFlow>::Get(); }
  // A pick-up was collected in the current attempt.
  virtual void CoinPicked() = 0;
};

}  // namespace skidlane
