/*
 * Runs the reward flow after a level. DidShowUI fixes the amounts, prepares both steps, advances
 * the level and shows the first step. The reward buttons all go through collect, which credits
 * coins and swaps in the second step, whose buttons start the next level or open the garage. The
 * amounts set at each show are what the later payouts read, and isNextClick lets only one of the
 * two leaving buttons act.
 */
#include "game/screens/level_complete.h"

#include "game/gameplay/game_manager.h"
#include "game/screens/coin_fly_in.h"
#include "game/screens/complete_first_step.h"
#include "game/screens/complete_second_step.h"
#include "game/screens/game_ui_manager.h"
#include "game/services/audio_manager.h"
#include "game/services/event_log_manager.h"
#include "game/services/progress/application_model.h"
#include "game/services/progress/skin_controller.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace skidlane {

SKIDLANE_COMPONENT(LevelComplete);
SKIDLANE_UI_ACTION(LevelComplete, OnBonusBtnClick);
SKIDLANE_UI_ACTION(LevelComplete, OnNoThanksBtnClick);
SKIDLANE_UI_ACTION(LevelComplete, OnNextStepBtnClick);
SKIDLANE_UI_ACTION(LevelComplete, OnNextLevelBtnClick);
SKIDLANE_UI_ACTION(LevelComplete, OnSkinBtnClick);

void LevelComplete::Fields(platform::FieldSet<LevelComplete>& f) {
  f.Field("animator", &LevelComplete::animator)
      .Field("firstStep", &LevelComplete::firstStep)
      .Field("secondStep", &LevelComplete::secondStep)
      .Field("coinGetEff", &LevelComplete::coinGetEff)
      .Field("coinGroup", &LevelComplete::coinGroup)
      .Field("skinParent", &LevelComplete::skinParent)
      .Field("ratioCoinText", &LevelComplete::ratioCoinText);
}

std::string LevelComplete::CheckFields() const {
  // The methods below use these references without null tests and depend on this check.
  if (!animator || !firstStep || !secondStep || !coinGetEff || !coinGroup || !skinParent ||
      !ratioCoinText)
    return "animator, firstStep, secondStep, coinGetEff, coinGroup, skinParent and ratioCoinText "
           "must be set";
  if (!animator->HasState("WinAnimation")) return "the animator needs a \"WinAnimation\" state";
  const CoinFlyIn* fly = coinGetEff->GetComponent<CoinFlyIn>();
  if (!fly || fly->target != coinGroup)
    return "coinGetEff needs a CoinFlyIn that flies to coinGroup";
  return {};
}

void LevelComplete::setCoinProp() {
  const int inGame = GameManager::Instance() ? GameManager::Instance()->CoinInGame : 0;
  // On a coin level the collected coins are also the base: 30 collected make finalCoin 60, and the
  // bonus pays 300. Elsewhere 30 collected with a drawn base of 50 and ratio 2 make 80, or 160
  // with the bonus.
  if (ApplicationModel::IsCoinLevel()) {
    baseCoin = inGame;
    coinRatio = 5;
  } else {
    platform::Random& random = GetEngine().GetRandom();
    // The index is used unchecked, so both lists need at least one entry.
    baseCoin = baseCoinLst[static_cast<std::size_t>(
        random.Range(0, static_cast<int>(baseCoinLst.size())))];
    // Repeated entries act as weights: seven of the ten default values are 2, two are 5 and one is
    // 7.
    coinRatio = coinRatioLst[static_cast<std::size_t>(
        random.Range(0, static_cast<int>(coinRatioLst.size())))];
  }
  finalCoin = inGame + baseCoin;
  ratioCoinText->SetText("X" + std::to_string(coinRatio));
}

void LevelComplete::DidShowUI() {
  // The same screen object is shown after each level, so its leaving buttons must be armed again.
  isNextClick = false;
  if (SkinController* skins = SkinController::Instance()) skins->LoadCurrentSkin(skinParent);
  // Must run before firstStep->Init, which takes finalCoin and the ratio from it.
  setCoinProp();
  firstStep->Init(finalCoin, coinRatio > 1);
  secondStep->Init();
  coinGetEff->GetComponent<CoinFlyIn>()->Reset();
  // Comes after setCoinProp, so IsCoinLevel is asked before the level advances.
  ApplicationModel::NextLevel();

  OpenFadeActivity();
  // DidHideUI switched this object off, so it goes on again before the state is played.
  animator->Object().SetActive(true);
  animator->Play("WinAnimation");
  firstStep->Show();
}

void LevelComplete::DidHideUI() {
  CloseFadeActivity();
  animator->Object().SetActive(false);
}

void LevelComplete::coinFly() {
  // The ticks follow the multiplied amount whichever button was pressed.
  coinGetEff->GetComponent<CoinFlyIn>()->Fly(coinRatio * finalCoin);
}

// The amount is credited and logged, while the burst uses its own figure: with finalCoin 80 and
// ratio 2, declining the bonus credits 80 but the burst gets 160.
void LevelComplete::collect(int amount, const char* source) {
  if (AudioManager* audio = AudioManager::Instance()) audio->AudioButtonClick();
  coinFly();
  firstStep->Hide();
  secondStep->Show();
  ApplicationModel::ObtainCoin(amount);
  if (EventLogManager* log = EventLogManager::Instance()) log->LogObtainCoin(amount, source);
}

void LevelComplete::OnBonusBtnClick() {
  // A ratio of 1 or less pays the plain amount and is logged as "game", like the other two
  // buttons.
  if (coinRatio > 1)
    collect(finalCoin * coinRatio, "finish_reward");
  else
    collect(finalCoin, "game");
}

void LevelComplete::OnNoThanksBtnClick() {
  collect(finalCoin, "game");
}

void LevelComplete::OnNextStepBtnClick() {
  collect(finalCoin, "game");
}

void LevelComplete::OnNextLevelBtnClick() {
  // Shared with the skin button: the first press of either blocks both until the next show.
  if (isNextClick) return;
  isNextClick = true;
  if (AudioManager* audio = AudioManager::Instance()) audio->AudioButtonClick();
  if (GameManager* game = GameManager::Instance()) game->GameInit(true);
}

void LevelComplete::OnSkinBtnClick() {
  if (isNextClick) return;
  isNextClick = true;
  if (AudioManager* audio = AudioManager::Instance()) audio->AudioButtonClick();
  // The game is set up first and the garage requested after it, so the garage is the last screen
  // asked for.
  if (GameManager* game = GameManager::Instance()) game->GameInit(false);
  if (GameUIManager* ui = GameUIManager::Instance()) ui->ShowUI(GameUIManager::UIType::_SKIN);
}

}  // namespace skidlane
