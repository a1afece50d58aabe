#pragma once

#include "game/screens/ui_base.h"

namespace skidlane {

// The screen during play; it brings the top bar with it, and its pause button opens the
// in-game settings.
class InGamePage : public UIBase {
 public:
  void DidInitUI() override {}
  void DidShowUI() override;
  void DidHideUI() override;
  void OnPauseButtonClick();
};

}  // namespace skidlane
