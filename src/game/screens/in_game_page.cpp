/*
 * Ties the top bar to the play screen, so that the show and hide hooks move both together, and
 * sends the pause button to the settings pop-up. Managers are looked up at each use and skipped
 * when absent.
 */
#include "game/screens/in_game_page.h"

#include "game/screens/game_ui_manager.h"
#include "game/services/audio_manager.h"
#include "platform/core/template.h"
#include "platform/ui/ui_action.h"

namespace skidlane {

SKIDLANE_COMPONENT(InGamePage);
SKIDLANE_UI_ACTION(InGamePage, OnPauseButtonClick);

void InGamePage::DidShowUI() {
  OpenFadeActivity();
  if (GameUIManager* ui = GameUIManager::Instance()) ui->GameTopLevelShow();
}

void InGamePage::DidHideUI() {
  CloseFadeActivity();
  if (GameUIManager* ui = GameUIManager::Instance()) ui->GameTopLevelHide();
}

void InGamePage::OnPauseButtonClick() {
  if (AudioManager* audio = AudioManager::Instance()) audio->AudioButtonClick();
  if (GameUIManager* ui = GameUIManager::Instance()) ui->SettingPopUpInGameShow();
}

}  // namespace skidlane
