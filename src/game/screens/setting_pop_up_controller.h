#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/template.h"
#include "platform/ui/sprite.h"

namespace platform::ui {
class CanvasGroup;
class Image;
class Text;
}  // namespace platform::ui

namespace skidlane {

// The settings pop-up: sliding switches for sound and vibration. The home variant adds the
// language (the system's, or one the player picks; the game is built again in it when the
// pop-up closes) and "start over", which asks first; the in-game variant pauses aiming and
// adds continue and home.
class SettingPopUpController : public platform::Component {
 public:
  static void Fields(platform::FieldSet<SettingPopUpController>& f);

  static constexpr float kKnobOnX = 71;
  static constexpr float kKnobOffX = -71;

  platform::SceneObject* ContinueBtn = nullptr;
  platform::SceneObject* HomeBtn = nullptr;
  platform::ui::Image* SoundImage = nullptr;
  platform::SceneObject* SoundCircle = nullptr;
  platform::ui::Image* SoundBg = nullptr;
  platform::ui::Sprite SoundOnSprite;
  platform::ui::Sprite SoundOffSprite;
  platform::ui::Image* VibrateImage = nullptr;
  platform::SceneObject* VibrateCircle = nullptr;
  platform::ui::Image* VibrateBg = nullptr;
  platform::ui::Sprite VibrateOnSprite;
  platform::ui::Sprite VibrateOffSprite;
  float slideDuration = 0.2f;
  platform::Color InVisColor{1, 1, 1, 0};
  platform::SceneObject* LanguageRow = nullptr;
  platform::ui::Text* LanguageLabel = nullptr;
  platform::SceneObject* StartOverBtn = nullptr;
  platform::SceneObject* Confirm = nullptr;
  bool isInGame = false;
  platform::ui::CanvasGroup* group = nullptr;

  void HomeShow();
  void InGameShow();
  void Open();
  void ShowHomeAnimation();
  void ShowInGameAnimation();
  void Close();

  void OnSoundButtonClick();
  void OnVibrateButtonClick();
  void OnContinueButtonClick();
  void OnHomeButtonClick();
  // The home variant's close control.
  void OnCloseButtonClick();
  void OnLanguageClick();
  void OnStartOverClick();
  void OnStartOverCancelClick();
  void OnStartOverConfirmClick();

  void OnCreate() override;
  std::string CheckFields() const override;

 private:
  void initSound();
  void initVibrate();
  void showInGameBtn();
  void showHomeBtn();
  void showAnimation();
  void showLanguage();
  // The labels on screen were translated when the pop-up opened: a new language builds the
  // game again, so every label is in it.
  void applyLanguage();
  void slide(platform::ui::Image& icon, platform::SceneObject& knob, platform::ui::Image& track,
             const platform::ui::Sprite& sprite, float alpha, float x);
  static void place(platform::ui::Image& icon, platform::SceneObject& knob,
                    platform::ui::Image& track, const platform::ui::Sprite& sprite,
                    platform::Color color, float x);

  // The touch gate as the in-game variant found it: a pause during a drive must not open it.
  bool gateWasClosed_ = false;
  std::string openedIn_;  // the translation table's locale when the home variant opened
};

}  // namespace skidlane
