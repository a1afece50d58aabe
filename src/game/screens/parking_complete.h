#pragma once

#include <string>
#include <vector>

#include "game/screens/ui_base.h"
#include "platform/core/template.h"

namespace platform::ui {
class Text;
}  // namespace platform::ui

namespace skidlane {

// The praise pop-up after every parked slot: a random text rises, swells and fades in 0.9 s,
// then the pop-up hides itself. It runs its own transition, so a show while it runs is ignored.
class ParkingComplete : public UIBase {
 public:
  static void Fields(platform::FieldSet<ParkingComplete>& f);

  platform::ui::Text* completeText = nullptr;
  // Each entry is also the translation key of the text shown.
  std::vector<std::string> textLst = {"EASY!",    "FIRST-CLASS!",   "COOL!",       "RISKY!",
                                      "AMAZING!", "TOP!",           "TIP TOP!",    "FINE!",
                                      "VICTORY!", "IDEAL PARKING!", "SUPER DRIFT!"};

  void DidInitUI() override {}
  void DidShowUI() override;
  void DidHideUI() override;

  std::string CheckFields() const override;
};

}  // namespace skidlane
