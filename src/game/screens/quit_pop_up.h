#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/template.h"

namespace platform::ui {
class Button;
class CanvasGroup;
}  // namespace platform::ui

namespace skidlane {

// The home screen's quit confirmation: "play on" closes it (escape or a controller's back
// presses it too), "quit" ends the program through the services. Opened by a key, it chooses
// "quit", so a second confirm leaves and a second back stays.
class QuitPopUp : public platform::Component {
 public:
  static void Fields(platform::FieldSet<QuitPopUp>& f);

  platform::ui::Button* quitButton = nullptr;
  platform::ui::Button* playOnButton = nullptr;

  void Show(bool chooseQuit);
  void Close();
  bool IsOpen() const;

  void OnQuitClick();
  void OnPlayOnClick();

  void OnCreate() override;
  std::string CheckFields() const override;

 private:
  platform::ui::CanvasGroup* group_ = nullptr;
  bool closing_ = false;
};

}  // namespace skidlane
