#pragma once

#include "game/screens/ui_base.h"
#include "platform/core/template.h"

namespace platform {
class Animator;
}  // namespace platform

namespace platform::ui {
class Button;
}  // namespace platform::ui

namespace skidlane {

// The level-fail screen: the car with a losing animation and one retry button.
class LevelFail : public UIBase {
 public:
  static void Fields(platform::FieldSet<LevelFail>& f);

  platform::Animator* animator = nullptr;
  platform::SceneObject* ParticlePrefab = nullptr;
  platform::SceneObject* LoseAnimaGo = nullptr;
  platform::SceneObject* skinParent = nullptr;
  platform::ui::Button* retryBtn = nullptr;
  bool isBtnClick = false;

  void DidInitUI() override {}
  void DidShowUI() override;
  void DidHideUI() override;
  void OnRetryBtnClick();

  std::string CheckFields() const override;
};

}  // namespace skidlane
