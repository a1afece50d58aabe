/*
 * Presents a lost level and waits for the retry. DidShowUI clears the press guard, pops the button
 * up, loads the current skin and starts the losing animation; DidHideUI switches the animated
 * objects off so that the next show can turn them on afresh. The guard lets one press per show
 * reach GameRetry.
 */
#include "game/screens/level_fail.h"

#include "game/gameplay/game_manager.h"
#include "game/services/audio_manager.h"
#include "game/services/progress/skin_controller.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/tween.h"
#include "platform/ui/ui.h"

namespace skidlane {

SKIDLANE_COMPONENT(LevelFail);
SKIDLANE_UI_ACTION(LevelFail, OnRetryBtnClick);

void LevelFail::Fields(platform::FieldSet<LevelFail>& f) {
  f.Field("animator", &LevelFail::animator)
      .Field("ParticlePrefab", &LevelFail::ParticlePrefab)
      .Field("LoseAnimaGo", &LevelFail::LoseAnimaGo)
      .Field("skinParent", &LevelFail::skinParent)
      .Field("retryBtn", &LevelFail::retryBtn);
}

std::string LevelFail::CheckFields() const {
  // Showing and hiding use these references without null tests and depend on this check.
  if (!animator || !ParticlePrefab || !LoseAnimaGo || !skinParent || !retryBtn)
    return "animator, ParticlePrefab, LoseAnimaGo, skinParent and retryBtn must be set";
  if (!animator->HasState("LoseAnimation")) return "the animator needs a \"LoseAnimation\" state";
  return {};
}

void LevelFail::DidShowUI() {
  isBtnClick = false;
  platform::SceneObject& button = retryBtn->Object();
  platform::TweenEngine& tweens = GetEngine().Tweens();
  // A tween left from an earlier show would compete with the new one for the button's scale.
  tweens.Kill(&button);
  button.GetTransform().SetLocalScale(platform::Vector3(0));
  button.SetActive(true);
  // The button waits 0.2 s at scale 0, then grows for 0.5 s; kOutBack overshoots full size
  // slightly before settling at 1.
  tweens.ScaleTo(button, 1, 0.5f).SetDelay(0.2f).SetEase(platform::Ease::kOutBack);
  if (SkinController* skins = SkinController::Instance()) skins->LoadCurrentSkin(skinParent);
  OpenFadeActivity();
  animator->Object().SetActive(true);
  ParticlePrefab->SetActive(true);
  LoseAnimaGo->SetActive(true);
  animator->Play("LoseAnimation");
}

void LevelFail::DidHideUI() {
  animator->Object().SetActive(false);
  ParticlePrefab->SetActive(false);
  LoseAnimaGo->SetActive(false);
  CloseFadeActivity();
}

void LevelFail::OnRetryBtnClick() {
  if (isBtnClick) return;
  isBtnClick = true;
  if (AudioManager* audio = AudioManager::Instance()) audio->AudioButtonClick();
  if (GameManager* game = GameManager::Instance()) game->GameRetry();
}

}  // namespace skidlane
