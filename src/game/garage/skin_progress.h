#pragma once

#include <string>

#include "game/screens/garage_views.h"
#include "platform/core/component.h"
#include "platform/core/sequence.h"
#include "platform/core/template.h"

namespace platform::ui {
class Image;
class Text;
}  // namespace platform::ui

namespace skidlane {

// The skin-progress meter of the level-complete screen: each show adds one gain, drops the
// panel in and raises the bar; at 100 % it opens the new-car page and starts again at 0.
class SkinProgress : public SkinProgressView {
 public:
  static void Fields(platform::FieldSet<SkinProgress>& f);

  platform::SceneObject* ground = nullptr;  // the panel that drops in; carries an Image
  platform::SceneObject* addBtn = nullptr;  // the extra-progress button; hidden, never shown
  platform::ui::Image* fill = nullptr;
  platform::ui::Text* fillText = nullptr;
  int currentPercent = 0;
  int targetPercent = 0;
  float percentWait = 0.05f;  // seconds per tick of the rise
  platform::SequenceHandle addCoro;
  bool isAddClick = false;  // the extra-progress flag; nothing reads it

  // Prepares the panel before its step is shown.
  void Init() override;
  // Starts the drop and the rise; the seconds until the drop has ended (2.3), or 0 when every
  // progress car is owned and the panel is hidden.
  float Show() override;

  std::string CheckFields() const override;

 private:
  static bool allOwned();
  void showPercent();
  platform::Sequence rise();
};

}  // namespace skidlane
