// A screen that records its hooks ("Menu:show") and uses a chosen transition.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/screens/ui_base.h"
#include "platform/core/scene_object.h"

namespace testing_support {

class ProbeScreen : public skidlane::UIBase {
 public:
  enum class Transition { kFade, kSlide, kOwn };

  void DidInitUI() override { Note("init"); }
  // The hook is noted first, then the callback runs, and only then does the transition start, so
  // the callback acts before this screen has begun to open.
  void DidShowUI() override {
    Note("show");
    if (on_show) on_show();
    if (transition == Transition::kFade) {
      OpenFadeActivity();
    } else if (transition == Transition::kSlide) {
      OpenSideActivity();
    } else {
      // Without a base-class transition the probe has to set the shown flag and the active state
      // itself; both change at once.
      m_SelfShowed = true;
      Object().SetActive(true);
    }
  }
  void DidHideUI() override {
    Note("hide");
    if (transition == Transition::kFade) {
      CloseFadeActivity();
    } else if (transition == Transition::kSlide) {
      CloseSideActivity();
    } else {
      m_SelfShowed = false;
      Object().SetActive(false);
    }
  }

  // Not owned: the list must outlive the screen's hooks. While it is null nothing is recorded.
  std::vector<std::string>* log = nullptr;
  std::function<void()> on_show;
  Transition transition = Transition::kFade;

 private:
  void Note(const char* hook) {
    if (log) log->push_back(Object().Name() + ":" + hook);
  }
};

}  // namespace testing_support
