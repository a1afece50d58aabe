#pragma once

#include "platform/core/component.h"
#include "platform/core/template.h"
#include "platform/review/review.h"

namespace skidlane {

// The rating request: asked by the game controller once the player reaches the second level;
// the answer decides whether it is ever asked again.
class RateUs : public platform::Component {
 public:
  static void Fields(platform::FieldSet<RateUs>&) {}
  static RateUs* Instance();

  void TryRateUS();
  void RatingCallback(platform::RatingAction action);

  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace skidlane
