#pragma once

#include <functional>

#include "platform/core/component.h"
#include "platform/core/instance.h"

namespace skidlane {

// The screen manager as the game flow drives it: gameplay switches screens through this and
// never names a screen. GameUIManager implements it and claims the slot when it is created.
class ScreenSwitch : public platform::Component {
 public:
  enum class UIType {
    _NONE = 0,
    _MENU = 1,
    _INGAME = 2,
    _SKIN = 3,
    _PARKINGCOMPLETE = 4,
    _LEVELCOMPLETE = 5,
    _LEVELFAIL = 6,
    _CARGET = 7,
    _SCENECHANGE = 8,
    _DAILY = 9,
    _CHEST = 10,
  };

  static ScreenSwitch* Instance() { return platform::SingleInstance<ScreenSwitch>::Get(); }

  // The screen shown last (pop-ups aside).
  virtual UIType CurrentType() const = 0;
  virtual void ShowUI(UIType type) = 0;
  virtual void ShowPopUp(UIType type) = 0;
  // Offers the surprise car when one is due, then runs `callBack` (at once when none is).
  virtual void JingXiPopUpTry(std::function<void()> callBack) = 0;
};

}  // namespace skidlane
