#pragma once

#include <string>

#include "game/screens/garage_views.h"
#include "platform/core/component.h"
#include "platform/core/template.h"

namespace platform::ui {
class CanvasGroup;
}  // namespace platform::ui

namespace skidlane {

class LevelProgress;

// The progress step of the level-complete screen: the skin-progress meter drops in, then the
// level strip and the way on (next level, or the garage when a car can be bought) fade in.
class CompleteSecondStep : public platform::Component {
 public:
  static void Fields(platform::FieldSet<CompleteSecondStep>& f);

  SkinProgressView* skinGroup = nullptr;
  platform::ui::CanvasGroup* canvasGroup = nullptr;  // reveals the strip and the buttons
  LevelProgress* levelProgress = nullptr;
  platform::SceneObject* nextBtn = nullptr;
  platform::SceneObject* skinBtn = nullptr;
  platform::SceneObject* skinWarning = nullptr;

  void Init();
  void Show();

  std::string CheckFields() const override;
};

}  // namespace skidlane
