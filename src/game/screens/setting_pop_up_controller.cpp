#include "game/screens/setting_pop_up_controller.h"

#include "game/gameplay/game_manager.h"
#include "game/services/audio_manager.h"
#include "game/services/progress/application_model.h"
#include "platform/core/engine.h"
#include "platform/core/tween.h"
#include "platform/ui/ui.h"

namespace skidlane {

SKIDLANE_COMPONENT(SettingPopUpController);
SKIDLANE_UI_ACTION(SettingPopUpController, OnSoundButtonClick);
SKIDLANE_UI_ACTION(SettingPopUpController, OnVibrateButtonClick);
SKIDLANE_UI_ACTION(SettingPopUpController, OnContinueButtonClick);
SKIDLANE_UI_ACTION(SettingPopUpController, OnHomeButtonClick);
SKIDLANE_UI_ACTION(SettingPopUpController, OnCloseButtonClick);

using platform::ui::Image;

void SettingPopUpController::Fields(platform::FieldSet<SettingPopUpController>& f) {
  f.Field("ContinueBtn", &SettingPopUpController::ContinueBtn)
      .Field("HomeBtn", &SettingPopUpController::HomeBtn)
      .Field("SoundImage", &SettingPopUpController::SoundImage)
      .Field("SoundCircle", &SettingPopUpController::SoundCircle)
      .Field("SoundBg", &SettingPopUpController::SoundBg)
      .Field("SoundOnSprite", &SettingPopUpController::SoundOnSprite)
      .Field("SoundOffSprite", &SettingPopUpController::SoundOffSprite)
      .Field("VibrateImage", &SettingPopUpController::VibrateImage)
      .Field("VibrateCircle", &SettingPopUpController::VibrateCircle)
      .Field("VibrateBg", &SettingPopUpController::VibrateBg)
      .Field("VibrateOnSprite", &SettingPopUpController::VibrateOnSprite)
      .Field("VibrateOffSprite", &SettingPopUpController::VibrateOffSprite)
      .Field("slideDuration", &SettingPopUpController::slideDuration)
      .Field("InVisColor", &SettingPopUpController::InVisColor);
}

std::string SettingPopUpController::CheckFields() const {
  if (!ContinueBtn || !HomeBtn || !SoundImage || !SoundCircle || !SoundBg || !VibrateImage ||
      !VibrateCircle || !VibrateBg)
    return "the buttons, images, knobs and tracks of both switches must be set";
  if (!Object().GetComponent<platform::ui::CanvasGroup>()) return "the pop-up needs a CanvasGroup";
  if (!(slideDuration >= 0)) return "slideDuration must not be negative";
  return {};
}

void SettingPopUpController::OnCreate() {
  group = Object().GetComponent<platform::ui::CanvasGroup>();
}

void SettingPopUpController::HomeShow() {
  isInGame = false;
  initSound();
  initVibrate();
  showHomeBtn();
  Open();
  ShowHomeAnimation();
}

void SettingPopUpController::InGameShow() {
  isInGame = true;
  if (GameManager* game = GameManager::Instance()) {
    gateWasClosed_ = game->IsBlockTouch;
    game->IsBlockTouch = true;
    // The press that opened the pop-up must not go on to aim or fire.
    game->isMouseButton = false;
    game->closePath();
  }
  initSound();
  initVibrate();
  showInGameBtn();
  Open();
  ShowInGameAnimation();
}

void SettingPopUpController::Open() {
  Object().SetActive(true);
}

void SettingPopUpController::ShowHomeAnimation() {
  showAnimation();
}

void SettingPopUpController::ShowInGameAnimation() {
  showAnimation();
}

void SettingPopUpController::showAnimation() {
  platform::TweenEngine& tweens = GetEngine().Tweens();
  tweens.Complete(group);
  group->alpha = 0;
  platform::ui::TweenAlpha(tweens, *group, 1, 0.2f);
}

void SettingPopUpController::Close() {
  platform::TweenEngine& tweens = GetEngine().Tweens();
  tweens.Complete(group);
  platform::SceneObject* self = &Object();
  platform::ui::TweenAlpha(tweens, *group, 0, 0.2f).OnComplete([self] { self->SetActive(false); });
}

void SettingPopUpController::place(Image& icon, platform::SceneObject& knob, Image& track,
                                   const platform::ui::Sprite& sprite, platform::Color color,
                                   float x) {
  icon.SetSprite(sprite);
  track.color = color;
  knob.GetTransform().SetLocalPosition({x, 0, 0});
}

void SettingPopUpController::initSound() {
  if (ApplicationModel::MusicOn())
    place(*SoundImage, *SoundCircle, *SoundBg, SoundOnSprite, {1, 1, 1, 1}, kKnobOnX);
  else
    place(*SoundImage, *SoundCircle, *SoundBg, SoundOffSprite, InVisColor, kKnobOffX);
}

void SettingPopUpController::initVibrate() {
  if (ApplicationModel::VibrateOn())
    place(*VibrateImage, *VibrateCircle, *VibrateBg, VibrateOnSprite, {1, 1, 1, 1}, kKnobOnX);
  else
    place(*VibrateImage, *VibrateCircle, *VibrateBg, VibrateOffSprite, InVisColor, kKnobOffX);
}

void SettingPopUpController::showInGameBtn() {
  ContinueBtn->SetActive(true);
  HomeBtn->SetActive(true);
}

void SettingPopUpController::showHomeBtn() {
  ContinueBtn->SetActive(false);
  HomeBtn->SetActive(false);
}

void SettingPopUpController::slide(Image& icon, platform::SceneObject& knob, Image& track,
                                   const platform::ui::Sprite& sprite, float alpha, float x) {
  platform::TweenEngine& tweens = GetEngine().Tweens();
  icon.SetSprite(sprite);
  tweens.MoveLocalAxis(knob, platform::Axis::kX, x, slideDuration)
      .SetEase(platform::Ease::kOutBack);
  platform::ui::TweenAlpha(tweens, track, alpha, slideDuration);
}

void SettingPopUpController::OnSoundButtonClick() {
  if (AudioManager* audio = AudioManager::Instance()) audio->AudioButtonClick();
  if (ApplicationModel::MusicOn())
    slide(*SoundImage, *SoundCircle, *SoundBg, SoundOffSprite, 0, kKnobOffX);
  else
    slide(*SoundImage, *SoundCircle, *SoundBg, SoundOnSprite, 1, kKnobOnX);
  ApplicationModel::ChangeMusic();
}

void SettingPopUpController::OnVibrateButtonClick() {
  if (AudioManager* audio = AudioManager::Instance()) audio->AudioButtonClick();
  if (ApplicationModel::VibrateOn())
    slide(*VibrateImage, *VibrateCircle, *VibrateBg, VibrateOffSprite, 0, kKnobOffX);
  else
    slide(*VibrateImage, *VibrateCircle, *VibrateBg, VibrateOnSprite, 1, kKnobOnX);
  ApplicationModel::ChangeVibrate();
}

void SettingPopUpController::OnContinueButtonClick() {
  if (AudioManager* audio = AudioManager::Instance()) audio->AudioButtonClick();
  Close();
  if (!isInGame) return;
  GameManager* game = GameManager::Instance();
  if (!game || gateWasClosed_) return;
  // On the controller, not on the pop-up: the pop-up's object goes inactive as it fades out.
  game->ReleaseTouchGateAfter(0.1f);
}

void SettingPopUpController::OnHomeButtonClick() {
  if (AudioManager* audio = AudioManager::Instance()) audio->AudioButtonClick();
  Close();
  // Closing alone would leave the gate set for good: back to the home screen of this level,
  // whose first touch starts it again.
  if (isInGame)
    if (GameManager* game = GameManager::Instance())
      game->GameSelect(ApplicationModel::CurrentLevel());
}

void SettingPopUpController::OnCloseButtonClick() {
  OnContinueButtonClick();
}

}  // namespace skidlane
