#include "game/garage/new_skin_page.h"

#include "game/gameplay/game_manager.h"
#include "game/screens/breath_video_button_utils.h"
#include "game/services/audio_manager.h"
#include "game/services/event_log_manager.h"
#include "game/services/progress/application_model.h"
#include "game/services/progress/skin_controller.h"
#include "platform/core/engine.h"
#include "platform/core/handle.h"
#include "platform/core/tween.h"
#include "platform/services/services.h"
#include "platform/ui/ui.h"

namespace skidlane {

SKIDLANE_COMPONENT(NewSkinPage);
SKIDLANE_UI_ACTION(NewSkinPage, OnGetBtnClick);
SKIDLANE_UI_ACTION(NewSkinPage, OnLoseBtnClick);

using platform::SceneObject;

void NewSkinPage::Fields(platform::FieldSet<NewSkinPage>& f) {
  f.Field("background", &NewSkinPage::background)
      .Field("bgColorLst", &NewSkinPage::bgColorLst)
      .Field("head", &NewSkinPage::head)
      .Field("headSpriteLst", &NewSkinPage::headSpriteLst)
      .Field("headText", &NewSkinPage::headText)
      .Field("headTextLst", &NewSkinPage::headTextLst)
      .Field("foguang", &NewSkinPage::foguang)
      .Field("eff", &NewSkinPage::eff)
      .Field("skinRoate", &NewSkinPage::skinRoate)
      .Field("shanbai", &NewSkinPage::shanbai)
      .Field("btnGroup", &NewSkinPage::btnGroup);
}

std::string NewSkinPage::CheckFields() const {
  if (!background || !head || !foguang || !eff || !skinRoate || !shanbai || !btnGroup)
    return "background, head, foguang, eff, skinRoate, shanbai and btnGroup must be set";
  if (bgColorLst.size() < 2 || headSpriteLst.size() < 2)
    return "bgColorLst and headSpriteLst need an entry for each page type (0 and 1)";
  if (headText && headTextLst.size() < 2) return "headTextLst needs a key for each page type";
  if (!Object().GetComponent<platform::ui::CanvasGroup>()) return "the page needs a CanvasGroup";
  const SceneObject& pair = btnGroup->Object();
  if (pair.ChildCount() < 2 || !pair.Child(0)->GetComponentInChildren<platform::ui::Button>(true))
    return "btnGroup's first child needs the get button";
  return {};
}

void NewSkinPage::Show(int type) {
  if (type < 0 || type > 1) return;
  platform::TweenEngine& tweens = GetEngine().Tweens();
  canvasGroup = Object().GetComponent<platform::ui::CanvasGroup>();
  tweens.Complete(canvasGroup);
  canvasGroup->alpha = 0;

  background->color = bgColorLst[static_cast<std::size_t>(type)];
  head->SetSprite(headSpriteLst[static_cast<std::size_t>(type)]);
  head->SetNativeSize();
  if (headText) {
    const std::string& key = headTextLst[static_cast<std::size_t>(type)];
    headText->SetText(
        platform::Services::Of(GetEngine()).GetTranslations().Lookup(key).value_or(key));
  }

  foguang->SetActive(false);
  eff->SetActive(false);
  tweens.Kill(skinRoate);
  skinRoate->GetTransform().SetLocalEuler({0, 210, 0});
  tweens.Complete(shanbai);
  shanbai->color = platform::Color(1, 1, 1, 1);
  SceneObject& pair = btnGroup->Object();
  pair.SetActive(false);
  Object().SetActive(true);

  if (type == 1) {
    orign = "area_reward";
    aimId = ApplicationModel::GetSkinSceneNextId();
  } else {
    orign = "car_reward";
    aimId = ApplicationModel::GetSkinProgressNextId();
  }
  if (SkinController* skins = SkinController::Instance()) skins->LoadSkinById(skinRoate, aimId);

  platform::ui::TweenAlpha(tweens, *shanbai, 0, 0.3f);
  canvasGroup->interactable = true;
  platform::ui::TweenAlpha(tweens, *canvasGroup, 1, 0.3f);

  foguang->SetActive(true);
  eff->SetActive(true);
  pair.SetActive(true);
  if (auto* get = pair.Child(0)->GetComponentInChildren<platform::ui::Button>(true))
    get->interactable = true;

  tweens.RotateLocal(*skinRoate, {0, 180, 0}, 2, platform::RotateMode::kAdd)
      .SetEase(platform::Ease::kLinear)
      .SetLoops(-1, platform::LoopType::kIncremental);

  if (EventLogManager* log = EventLogManager::Instance()) log->LogNewSkinPage(orign);
}

void NewSkinPage::OnGetBtnClick() {
  if (AudioManager* audio = AudioManager::Instance()) audio->AudioButtonClick();
  // With no car left to offer (-1) the adders would file the equipped car as won.
  if (aimId >= 0) {
    if (orign == "car_reward")
      ApplicationModel::AddProgressSkin(aimId);
    else if (orign == "area_reward")
      ApplicationModel::AddSceneSkin(aimId);
  }
  btnGroup->Stop();
  Hide();
}

void NewSkinPage::OnLoseBtnClick() {
  if (AudioManager* audio = AudioManager::Instance()) audio->AudioButtonClick();
  btnGroup->Stop();
  Hide();
}

void NewSkinPage::Hide() {
  if (!canvasGroup) canvasGroup = Object().GetComponent<platform::ui::CanvasGroup>();
  canvasGroup->interactable = false;
  platform::Ref<SceneObject> page(&Object());
  platform::ui::TweenAlpha(GetEngine().Tweens(), *canvasGroup, 0, 0.2f).OnComplete([page] {
    if (SceneObject* object = page.get()) object->SetActive(false);
  });
  if (GameManager* game = GameManager::Instance()) game->GameInit(true);
}

}  // namespace skidlane
