#include "game/screens/quit_pop_up.h"

#include "game/services/audio_manager.h"
#include "platform/core/engine.h"
#include "platform/core/tween.h"
#include "platform/services/services.h"
#include "platform/ui/ui.h"

namespace skidlane {

SKIDLANE_COMPONENT(QuitPopUp);
SKIDLANE_UI_ACTION(QuitPopUp, OnQuitClick);
SKIDLANE_UI_ACTION(QuitPopUp, OnPlayOnClick);

namespace {
constexpr float kFade = 0.2f;
}  // namespace

void QuitPopUp::Fields(platform::FieldSet<QuitPopUp>& f) {
  f.Field("quitButton", &QuitPopUp::quitButton).Field("playOnButton", &QuitPopUp::playOnButton);
}

std::string QuitPopUp::CheckFields() const {
  if (!quitButton || !playOnButton) return "quitButton and playOnButton must be set";
  if (!Object().GetComponent<platform::ui::CanvasGroup>()) return "the pop-up needs a CanvasGroup";
  return {};
}

void QuitPopUp::OnCreate() {
  group_ = Object().GetComponent<platform::ui::CanvasGroup>();
}

bool QuitPopUp::IsOpen() const {
  return Object().ActiveSelf() && !closing_;
}

void QuitPopUp::Show(bool chooseQuit) {
  platform::TweenEngine& tweens = GetEngine().Tweens();
  tweens.Complete(group_);
  closing_ = false;
  Object().SetActive(true);
  group_->alpha = 0;
  platform::ui::TweenAlpha(tweens, *group_, 1, kFade);
  if (chooseQuit)
    if (auto* ui = GetEngine().FindSystem<platform::ui::UiSystem>()) ui->SetFocus(quitButton);
}

void QuitPopUp::Close() {
  if (!IsOpen()) return;
  closing_ = true;
  platform::TweenEngine& tweens = GetEngine().Tweens();
  tweens.Complete(group_);
  platform::SceneObject* self = &Object();
  platform::ui::TweenAlpha(tweens, *group_, 0, kFade).OnComplete([self] {
    self->SetActive(false);
  });
}

void QuitPopUp::OnQuitClick() {
  if (AudioManager* audio = AudioManager::Instance()) audio->AudioButtonClick();
  platform::Services::Of(GetEngine()).RequestQuit();
}

void QuitPopUp::OnPlayOnClick() {
  if (AudioManager* audio = AudioManager::Instance()) audio->AudioButtonClick();
  Close();
}

}  // namespace skidlane
