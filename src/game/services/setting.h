#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/template.h"
#include "platform/ui/sprite.h"

namespace platform::ui {
class Image;
}

namespace skidlane {

// The compact settings panel: two sprite buttons for sound and vibration, each showing the
// switch's value (sprite 0 off, 1 on). Reached only through its controls' bindings.
class Setting : public platform::Component {
 public:
  static void Fields(platform::FieldSet<Setting>& f);

  std::vector<platform::ui::Sprite> soundSpriteLst;
  std::vector<platform::ui::Sprite> vibrateSpriteLst;
  platform::ui::Image* sound = nullptr;
  platform::ui::Image* vibrate = nullptr;
  bool isShowSetting = false;

  void Init();
  void Hide();
  void OnSettingButtonClick();
  void OnSoundBtnClick();
  void OnVibrateBtnClick();

  std::string CheckFields() const override;
};

}  // namespace skidlane
