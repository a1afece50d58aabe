#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {
class Transform;
}  // namespace platform
namespace platform::ui {
class CanvasGroup;
}  // namespace platform::ui

namespace skidlane {

// Base of every full screen: one-time initialisation, the guarded show and hide entry points
// the screen manager calls, and the fade and slide transitions the hooks use.
// A screen that overrides OnCreate or OnFirstFrame calls the base version first.
class UIBase : public platform::Component {
 public:
  platform::Transform* m_Transform = nullptr;
  bool m_SelfShowed = false;
  bool m_Inited = false;
  // Pixels for a screen on a canvas (x, y; z 0), else the scene position.
  platform::Vector3 m_DefaultPos{0};
  platform::ui::CanvasGroup* m_CanvasGroup = nullptr;

  virtual void DidInitUI() = 0;
  virtual void DidShowUI() = 0;
  virtual void DidHideUI() = 0;

  void InitSuper();
  void ShowUI();
  void HideUI();

  void OpenFadeActivity();
  void CloseFadeActivity();
  void OpenSideActivity();
  void CloseSideActivity();

  void OnCreate() override;
  void OnFirstFrame() override;

 private:
  void StopFade();
  void StopSlide();
};

}  // namespace skidlane
