/*
 * Drives the settings panel, whose sound and vibration switches are stored in ApplicationModel.
 * Init shows the stored values and activates the panel; each click changes a switch, reads it back
 * for the sprite and then calls the audio manager if there is one.
 */
#include "game/services/setting.h"

#include "game/services/audio_manager.h"
#include "game/services/progress/application_model.h"
#include "platform/ui/ui.h"

namespace skidlane {

SKIDLANE_COMPONENT(Setting);
SKIDLANE_UI_ACTION(Setting, Init);
SKIDLANE_UI_ACTION(Setting, Hide);
SKIDLANE_UI_ACTION(Setting, OnSettingButtonClick);
SKIDLANE_UI_ACTION(Setting, OnSoundBtnClick);
SKIDLANE_UI_ACTION(Setting, OnVibrateBtnClick);

namespace {
// The stored switches are 0 or 1; anything else shows as off, as MusicOn reads it.
const platform::ui::Sprite& SpriteFor(const std::vector<platform::ui::Sprite>& sprites, int value) {
  // A stored 2, for example, picks sprite 0.
  return sprites[value == 1 ? 1 : 0];
}
}  // namespace

void Setting::Fields(platform::FieldSet<Setting>& f) {
  f.Field("soundSpriteLst", &Setting::soundSpriteLst)
      .Field("vibrateSpriteLst", &Setting::vibrateSpriteLst)
      .Field("sound", &Setting::sound)
      .Field("vibrate", &Setting::vibrate);
}

std::string Setting::CheckFields() const {
  if (!sound || !vibrate) return "sound and vibrate must be set";
  // SpriteFor indexes 0 and 1 without a bounds check, and the handlers use both images without a
  // null check, so these conditions must hold before Init.
  if (soundSpriteLst.size() != 2 || vibrateSpriteLst.size() != 2)
    return "soundSpriteLst and vibrateSpriteLst need two sprites each (off, on)";
  return {};
}

void Setting::Init() {
  sound->SetSprite(SpriteFor(soundSpriteLst, ApplicationModel::IsMusicOn()));
  vibrate->SetSprite(SpriteFor(vibrateSpriteLst, ApplicationModel::IsVibrated()));
  isShowSetting = false;
  Object().SetActive(true);
}

void Setting::Hide() {
  Object().SetActive(false);
}

void Setting::OnSettingButtonClick() {
  // Only the flag flips; the object itself is shown by Init and hidden by Hide.
  isShowSetting = !isShowSetting;
}

void Setting::OnSoundBtnClick() {
  // The change comes first, so the sprite shows the new value.
  ApplicationModel::ChangeMusic();
  sound->SetSprite(SpriteFor(soundSpriteLst, ApplicationModel::IsMusicOn()));
  if (AudioManager* audio = AudioManager::Instance()) audio->AudioButtonClick();
}

void Setting::OnVibrateBtnClick() {
  ApplicationModel::ChangeVibrate();
  vibrate->SetSprite(SpriteFor(vibrateSpriteLst, ApplicationModel::IsVibrated()));
  if (AudioManager* audio = AudioManager::Instance()) audio->Vibrating();
}

}  // namespace skidlane
