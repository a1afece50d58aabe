#pragma once

#include <string>
#include <vector>

#include "game/screens/ui_base.h"
#include "platform/core/template.h"

namespace platform::ui {
class CanvasGroup;
}  // namespace platform::ui

namespace skidlane {

class SceneSingle;

// The scene map shown after a boss level: the finished scene completes, the frame moves down
// to the next scene, and the button leads on (to the scene car's page while scene cars remain,
// else to the next level). It advances the current level when it is prepared.
class SceneMap : public UIBase {
 public:
  static void Fields(platform::FieldSet<SceneMap>& f);

  std::vector<SceneSingle*> sceneSingles;
  platform::SceneObject* SceneBorder = nullptr;
  platform::ui::CanvasGroup* group = nullptr;
  int currentScene = 0;
  float singleDis = -300;  // from one entry to the next, downwards

  void DidInitUI() override {}
  void DidShowUI() override;
  void DidHideUI() override;
  void OnNextBtnClick();

  std::string CheckFields() const override;

 private:
  void frameMove();
};

}  // namespace skidlane
