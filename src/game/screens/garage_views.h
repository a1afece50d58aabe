#pragma once

#include <functional>

#include "platform/core/component.h"

namespace skidlane {

// The garage's pieces that screens show without naming the garage: the garage's components
// implement these, and the layouts wire them in.

// The new-car page, shown over any screen.
class NewSkinPageView : public platform::Component {
 public:
  virtual void Show(int type) = 0;
  virtual void Hide() = 0;
};

// The surprise-car pop-up (a gift offered between levels).
class JingXiPopUpView : public platform::Component {
 public:
  // Shows the offer when one is due and runs `callBack` once the player is done with it; runs
  // it at once when no offer is due.
  virtual void TryShowJingXi(std::function<void()> callBack) = 0;
};

// The skin-progress meter of the level-complete screen.
class SkinProgressView : public platform::Component {
 public:
  // Prepares the panel before its step is shown.
  virtual void Init() = 0;
  // Starts the drop and the rise; the seconds until the drop has ended.
  virtual float Show() = 0;
};

}  // namespace skidlane
