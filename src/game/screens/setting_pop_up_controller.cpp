#include "game/screens/setting_pop_up_controller.h"

#include <optional>
#include <string>

#include "game/gameplay/game_manager.h"
#include "game/services/audio_manager.h"
#include "game/services/game_scene_manager.h"
#include "game/services/language_helper.h"
#include "game/services/progress/application_model.h"
#include "platform/core/engine.h"
#include "platform/core/tween.h"
#include "platform/services/services.h"
#include "platform/ui/ui.h"

namespace skidlane {

SKIDLANE_COMPONENT(SettingPopUpController);
SKIDLANE_UI_ACTION(SettingPopUpController, OnSoundButtonClick);
SKIDLANE_UI_ACTION(SettingPopUpController, OnVibrateButtonClick);
SKIDLANE_UI_ACTION(SettingPopUpController, OnContinueButtonClick);
SKIDLANE_UI_ACTION(SettingPopUpController, OnHomeButtonClick);
SKIDLANE_UI_ACTION(SettingPopUpController, OnCloseButtonClick);
SKIDLANE_UI_ACTION(SettingPopUpController, OnLanguageClick);
SKIDLANE_UI_ACTION(SettingPopUpController, OnStartOverClick);
SKIDLANE_UI_ACTION(SettingPopUpController, OnStartOverCancelClick);
SKIDLANE_UI_ACTION(SettingPopUpController, OnStartOverConfirmClick);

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
      .Field("InVisColor", &SettingPopUpController::InVisColor)
      .Field("LanguageRow", &SettingPopUpController::LanguageRow)
      .Field("LanguageLabel", &SettingPopUpController::LanguageLabel)
      .Field("StartOverBtn", &SettingPopUpController::StartOverBtn)
      .Field("Confirm", &SettingPopUpController::Confirm);
}

std::string SettingPopUpController::CheckFields() const {
  if (!ContinueBtn || !HomeBtn || !SoundImage || !SoundCircle || !SoundBg || !VibrateImage ||
      !VibrateCircle || !VibrateBg)
    return "the buttons, images, knobs and tracks of both switches must be set";
  if (!LanguageRow || !LanguageLabel || !StartOverBtn || !Confirm)
    return "the language row and label, the start over button and its confirmation must be set";
  if (!Object().GetComponent<platform::ui::CanvasGroup>()) return "the pop-up needs a CanvasGroup";
  if (!(slideDuration >= 0)) return "slideDuration must not be negative";
  return {};
}

void SettingPopUpController::OnCreate() {
  group = Object().GetComponent<platform::ui::CanvasGroup>();
}

void SettingPopUpController::HomeShow() {
  isInGame = false;
  openedIn_ = platform::Services::Of(GetEngine()).GetTranslations().locale();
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
  Confirm->SetActive(false);
  if (!isInGame) applyLanguage();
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
  LanguageRow->SetActive(false);
  StartOverBtn->SetActive(false);
  Confirm->SetActive(false);
}

void SettingPopUpController::showHomeBtn() {
  ContinueBtn->SetActive(false);
  HomeBtn->SetActive(false);
  LanguageRow->SetActive(true);
  StartOverBtn->SetActive(true);
  Confirm->SetActive(false);
  showLanguage();
}

void SettingPopUpController::showLanguage() {
  const std::string chosen = LanguageHelper::Chosen();
  if (!chosen.empty()) {
    LanguageLabel->SetText(LanguageHelper::NameOf(chosen));
    return;
  }
  // The system's language, named as the table it loads: English for one the game lacks.
  platform::Services& services = platform::Services::Of(GetEngine());
  std::string code = LanguageHelper::LocaleCodeOf(services.GetSystemLanguage());
  if (!LanguageHelper::IsShipped(code)) code = "en";
  const std::string name = LanguageHelper::NameOf(code);
  const std::optional<std::string> text =
      services.GetTranslations().Lookup("language_system", {name});
  LanguageLabel->SetText(text ? *text : name);
}

void SettingPopUpController::applyLanguage() {
  const std::string& speaks = platform::Services::Of(GetEngine()).GetTranslations().locale();
  if (speaks == openedIn_) return;
  openedIn_ = speaks;
  if (GameManager* game = GameManager::Instance()) game->IsBlockTouch = true;
  if (GameSceneManager* scenes = GameSceneManager::Instance()) scenes->ReloadGameScene();
}

void SettingPopUpController::OnLanguageClick() {
  if (AudioManager* audio = AudioManager::Instance()) audio->AudioButtonClick();
  LanguageHelper::Choose(LanguageHelper::NextChoice(LanguageHelper::Chosen()));
  showLanguage();
}

void SettingPopUpController::OnStartOverClick() {
  if (AudioManager* audio = AudioManager::Instance()) audio->AudioButtonClick();
  Confirm->SetActive(true);
}

void SettingPopUpController::OnStartOverCancelClick() {
  if (AudioManager* audio = AudioManager::Instance()) audio->AudioButtonClick();
  Confirm->SetActive(false);
}

void SettingPopUpController::OnStartOverConfirmClick() {
  if (AudioManager* audio = AudioManager::Instance()) audio->AudioButtonClick();
  ApplicationModel::StartOver();
  // The scene holds the old level, car and coins: it is built again from the emptied save, a
  // new language with it.
  openedIn_ = platform::Services::Of(GetEngine()).GetTranslations().locale();
  Close();
  if (GameManager* game = GameManager::Instance()) game->IsBlockTouch = true;
  if (GameSceneManager* scenes = GameSceneManager::Instance()) scenes->ReloadGameScene();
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
