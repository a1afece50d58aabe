#include "game/screens/preview_container.h"

#include "game/gameplay/game_manager.h"
#include "game/levels/level_manager.h"
#include "game/screens/game_ui_manager.h"
#include "game/screens/quit_pop_up.h"
#include "game/services/audio_manager.h"
#include "game/services/progress/application_model.h"
#include "platform/core/engine.h"
#include "platform/core/tween.h"
#include "platform/services/services.h"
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
      .Field("errorText", &PreviewContainer::errorText)
      .Field("hintText", &PreviewContainer::hintText)
      .Field("quitPopUp", &PreviewContainer::quitPopUp)
      .Field("pointerHint", &PreviewContainer::pointerHint)
      .Field("keyHint", &PreviewContainer::keyHint)
      .Field("padHint", &PreviewContainer::padHint);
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

void PreviewContainer::OnFrame() {
  showLoadError();
  showHint();
  askToQuit();
}

void PreviewContainer::showHint() {
  if (!hintText) return;
  const platform::InputSource source = GetEngine().GetInput().LastSource();
  if (static_cast<int>(source) == hintShown_) return;
  hintShown_ = static_cast<int>(source);
  const std::string& key = source == platform::InputSource::kKeyboard     ? keyHint
                           : source == platform::InputSource::kController ? padHint
                                                                          : pointerHint;
  if (key.empty()) return;
  const std::optional<std::string> text =
      platform::Services::Of(GetEngine()).GetTranslations().Lookup(key);
  hintText->SetText(text ? *text : key);
}

// Back on the bare home screen: nothing to put away (a key aim, a chosen button) and no
// pop-up with a way back of its own.
void PreviewContainer::askToQuit() {
  platform::Input& input = GetEngine().GetInput();
  if (!quitPopUp || !input.KeyPressed(platform::Key::kBack)) return;
  if (!platform::Services::Of(GetEngine()).CanQuit() || quitPopUp->IsOpen()) return;
  const GameUIManager* ui = GameUIManager::Instance();
  if (!ui || ui->CurrentType() != GameUIManager::UIType::_MENU || !Object().ActiveInHierarchy())
    return;
  if (const GameManager* game = GameManager::Instance(); game && game->isKeyAim) return;
  platform::ui::UiSystem* system = GetEngine().FindSystem<platform::ui::UiSystem>();
  if (!system || system->Focused()) return;
  for (const platform::ui::UiSystem::FocusTarget& target : system->FocusTargets())
    if (auto* button = dynamic_cast<platform::ui::Button*>(target.control);
        button && button->cancel)
      return;
  input.ConsumeKey(platform::Key::kBack);
  quitPopUp->Show(true);
}

void PreviewContainer::DidHideUI() {
  PromoteStop();
  if (quitPopUp) quitPopUp->Close();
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
