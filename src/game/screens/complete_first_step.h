#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/template.h"

namespace platform::ui {
class CanvasGroup;
class Text;
}  // namespace platform::ui

namespace skidlane {

class BreathVideoButtonUtils;

// The reward step of the level-complete screen: the coins won, and either the bonus offer
// (bonus button and no-thanks button) or a plain collect button.
class CompleteFirstStep : public platform::Component {
 public:
  static void Fields(platform::FieldSet<CompleteFirstStep>& f);

  platform::ui::Text* coinText = nullptr;
  platform::SceneObject* normalBtn = nullptr;
  BreathVideoButtonUtils* bonusGroup = nullptr;
  platform::ui::CanvasGroup* canvasGroup = nullptr;  // the step's own, taken at Init

  void Init(int addCoin, bool isReward);
  void Show();
  void Hide();

  std::string CheckFields() const override;
};

}  // namespace skidlane
