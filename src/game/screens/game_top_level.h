#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/template.h"

namespace platform::ui {
class CanvasGroup;
class Text;
}  // namespace platform::ui

namespace skidlane {

// The in-game top bar: the level label and one parking marker per slot of the level. Each
// marker's child 0 is the parked mark and child 1 the next-slot highlight (an image). The
// markers shown sit centred in their row, as far apart as the first two in the layout.
class GameTopLevel : public platform::Component {
 public:
  static void Fields(platform::FieldSet<GameTopLevel>& f);

  platform::ui::Text* levelText = nullptr;
  std::vector<platform::SceneObject*> parkProgressLst;
  platform::ui::CanvasGroup* thisGroup = nullptr;
  int thisIndex = -1;
  int thisMax = 0;
  platform::Color fadeColor{0.83f, 0.83f, 0.075f, 0};

  void Show();
  void Hide();
  void onParkChange(int index, int max);

  void OnActivate() override;
  void OnDeactivate() override;
  std::string CheckFields() const override;

 private:
  void init();
  void centreMarkers(int shown);
  platform::Subscriptions subscriptions_;
  std::vector<platform::Vector3> layoutPositions_;  // of the markers, as the layout placed them
};

}  // namespace skidlane
