#include "game/screens/preview_container.h"

#include "game/gameplay/game_manager.h"
#include "game/levels/level_manager.h"
#include "game/screens/game_ui_manager.h"
#include "game/services/audio_manager.h"
#include "game/services/progress/application_model.h"
#include "platform/core/engine.h"
#include "platform/core/tween.h"
#include "platform/ui/ui.h"

namespace skidlane {

SKIDLANE_COMPONENT(PreviewContainer);
SKIDLANE_UI_ACTION(PreviewContainer, OnSkinBtnClick);
SKIDLANE_UI_ACTION(PreviewContainer, OnSettingButtonClick);

void PreviewContainer::Fields(platform::FieldSet<PreviewContainer>& f) {
  f.Field("setting", &PreviewContainer::setting)
      .Field("promote", &PreviewContainer::promote)
      .Field("skinGo", &PreviewContainer::skinGo)
      .Field("skinWarning", &PreviewContainer::skinWarning)
      .Field("errorText", &PreviewContainer::errorText);
}

std::string PreviewContainer::CheckFields() const {
  if (!setting || !promote || !skinWarning) return "setting, promote and skinWarning must be set";
  return {};
}

void PreviewContainer::DidShowUI() {
  if (GameUIManager* ui = GameUIManager::Instance()) ui->GameTopLevelShow();
  setting->SetActive(true);
  const platform::Vector3 hint = promote->GetTransform().LocalPosition();
  promotePos = {0, hint.y, hint.z};
  promote->GetTransform().SetLocalPosition(promotePos);
  platform::TweenEngine& tweens = GetEngine().Tweens();
  if (!ApplicationModel::IsCarCanBuy()) {
    skinWarning->SetActive(false);
  } else {
    tweens.Kill(skinWarning);
    skinWarning->GetTransform().SetLocalScale(platform::Vector3(1));
    skinWarning->SetActive(true);
    tweens.ShakeRotation(*skinWarning, 2.5f, platform::Vector3(10), 12, 90, true)
        .SetLoops(-1, platform::LoopType::kRestart);
  }
  showLoadError();
  OpenFadeActivity();
  PromoteIdel();
}

void PreviewContainer::showLoadError() {
  if (!errorText) return;
  GameManager* game = GameManager::Instance();
  const std::string& error =
      game && game->levelManager ? game->levelManager->LoadError() : errorText->text;
  if (error == errorText->text && errorText->Object().ActiveSelf() == !error.empty()) return;
  errorText->SetText(error);
  errorText->Object().SetActive(!error.empty());
}

void PreviewContainer::DidHideUI() {
  PromoteStop();
  CloseFadeActivity();
  GetEngine().Tweens().Kill(skinWarning);
  skinWarning->SetActive(false);
}

void PreviewContainer::PromoteIdel() {
  promoteCoro = StartSequence(promoteSequence());
}

void PreviewContainer::PromoteStop() {
  promoteCoro.Stop();
  if (GameManager* game = GameManager::Instance()) game->CloseGreyPath();
  promote->SetActive(false);
}

void PreviewContainer::placeHint(float x_pixels) {
  // The sweep is measured in screen pixels; the hint sits on a scaled canvas.
  const platform::ui::Canvas* canvas = Object().GetComponentInParent<platform::ui::Canvas>();
  const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
  promote->GetTransform().SetLocalPosition(
      {x_pixels / (scale > 0 ? scale : 1.0f), promotePos.y, promotePos.z});
}

platform::Sequence PreviewContainer::promoteSequence() {
  const float W = GetEngine().GetInput().ScreenSize().x;
  promote->SetActive(false);
  float x = 0;
  placeHint(x);
  float step = -W / 80;
  co_await platform::Wait(1);
  promote->SetActive(true);
  for (;;) {
    x += step;
    if (x > 0.35f * W)
      step = -W / 80;
    else if (x < -0.35f * W)
      step = W / 80;
    placeHint(x);
    if (GameManager* game = GameManager::Instance()) game->FreshGreyPath(x);
    co_await platform::Wait(0.02f);
  }
}

void PreviewContainer::OnSkinBtnClick() {
  if (AudioManager* audio = AudioManager::Instance()) audio->AudioButtonClick();
  if (GameUIManager* ui = GameUIManager::Instance()) ui->ShowUI(GameUIManager::UIType::_SKIN);
}

void PreviewContainer::OnSettingButtonClick() {
  if (AudioManager* audio = AudioManager::Instance()) audio->AudioButtonClick();
  if (GameUIManager* ui = GameUIManager::Instance()) ui->SettingPopUpHomeShow();
}

}  // namespace skidlane
