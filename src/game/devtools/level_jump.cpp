#include "game/devtools/level_jump.h"

#include <string>

#include "game/gameplay/game_manager.h"
#include "game/screens/game_ui_manager.h"
#include "platform/core/engine.h"
#include "platform/ui/text.h"

namespace skidlane {

SKIDLANE_COMPONENT(LevelJump);
SKIDLANE_COMPONENT(TestLevelSelector);
SKIDLANE_COMPONENT(TestButton);

TestLevelSelector* TestLevelSelector::Instance = nullptr;

void LevelJump::Fields(platform::FieldSet<LevelJump>& f) {
  f.Field("level", &LevelJump::level);
}

void LevelJump::OnFrame() {
  GameManager* game = GameManager::Instance();
  // The controller's start-up (its first GameInit) has to have run.
  if (!game || !game->IsStarted()) return;
  game->GameSelect(level);
  // From the home screen the screen does not change, so its top bar is not shown again by it.
  if (GameUIManager* ui = GameUIManager::Instance()) ui->GameTopLevelShow();
  GetEngine().Destroy(Object());
}

void TestLevelSelector::Fields(platform::FieldSet<TestLevelSelector>& f) {
  f.Field("father", &TestLevelSelector::father)
      .Field("buttonSingle", &TestLevelSelector::buttonSingle)
      .Field("rollBtn", &TestLevelSelector::rollBtn);
}

void TestLevelSelector::OnCreate() {
  GetEngine().Destroy(Object());
}

void TestButton::Fields(platform::FieldSet<TestButton>& f) {
  f.Field("levelText", &TestButton::levelText);
}

void TestButton::Level(int value) {
  level = value;
  if (levelText) levelText->SetText(std::to_string(level + 1));
}

}  // namespace skidlane
