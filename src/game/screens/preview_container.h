#pragma once

#include <string>

#include "game/screens/ui_base.h"
#include "platform/core/math.h"
#include "platform/core/sequence.h"
#include "platform/core/template.h"

namespace platform::ui {
class Text;
}

namespace skidlane {

class QuitPopUp;

// The home screen: a hand sweeps left and right while the grey path shows where a shot would
// go; the car button (with its buy mark) opens the garage, the settings button the settings.
// The hint line says how to aim with what the player uses last (touch, keys or a controller);
// back (escape, a controller's B) with nothing else to go back from asks whether to quit.
class PreviewContainer : public UIBase {
 public:
  static void Fields(platform::FieldSet<PreviewContainer>& f);

  platform::SceneObject* setting = nullptr;
  platform::SceneObject* promote = nullptr;
  platform::SceneObject* skinGo = nullptr;
  platform::SceneObject* skinWarning = nullptr;
  platform::Vector3 promotePos{0};
  platform::SequenceHandle promoteCoro;
  // Says why the level could not be built, when it could not.
  platform::ui::Text* errorText = nullptr;
  platform::ui::Text* hintText = nullptr;
  QuitPopUp* quitPopUp = nullptr;
  // Translation keys of the hint line, by what the player uses.
  std::string pointerHint;
  std::string keyHint;
  std::string padHint;

  void DidInitUI() override {}
  void DidShowUI() override;
  void DidHideUI() override;

  void PromoteIdel();
  void PromoteStop();
  void OnSkinBtnClick();
  void OnSettingButtonClick();

  // The level can be built after the screen shows; the error line follows it.
  void OnFrame() override;
  std::string CheckFields() const override;

 private:
  platform::Sequence promoteSequence();
  void placeHint(float x_pixels);
  void showLoadError();
  void showHint();
  void askToQuit();

  int hintShown_ = -1;  // the input source the hint line was last written for
};

}  // namespace skidlane
