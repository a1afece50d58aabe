#include "game/screens/in_game_page.h"

#include "game/screens/game_ui_manager.h"
#include "platform/core/template.h"

namespace skidlane {

SKIDLANE_COMPONENT(InGamePage);

void InGamePage::DidShowUI() {
  OpenFadeActivity();
  if (GameUIManager* ui = GameUIManager::Instance()) ui->GameTopLevelShow();
}

void InGamePage::DidHideUI() {
  CloseFadeActivity();
  if (GameUIManager* ui = GameUIManager::Instance()) ui->GameTopLevelHide();
}

}  // namespace skidlane
