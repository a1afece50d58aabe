#pragma once

#include "platform/core/component.h"
#include "platform/core/template.h"
#include "platform/core/tween.h"

namespace skidlane {

// Turns its object endlessly, one full clockwise turn about the screen axis per
// `oneRevolutionSpend` seconds (sun rays behind rewards).
class SunRotateUtils : public platform::Component {
 public:
  static void Fields(platform::FieldSet<SunRotateUtils>& f);

  bool playOnAwake = false;
  float oneRevolutionSpend = 0;  // 5 s when 0 and playing on activation

  void Play();
  void Stop();

  void OnActivate() override;
  void OnDeactivate() override;

 private:
  platform::TweenHandle rotation_;
};

}  // namespace skidlane
