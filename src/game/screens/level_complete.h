#pragma once

#include <string>
#include <vector>

#include "game/screens/ui_base.h"
#include "platform/core/template.h"

namespace platform {
class Animator;
}  // namespace platform
namespace platform::ui {
class Text;
}  // namespace platform::ui

namespace skidlane {

class CompleteFirstStep;
class CompleteSecondStep;

// The level-complete screen: draws the level's coins and multiplier, advances the level, shows
// the reward step and then the progress step, and leads to the next level or the garage.
class LevelComplete : public UIBase {
 public:
  static void Fields(platform::FieldSet<LevelComplete>& f);

  platform::Animator* animator = nullptr;
  CompleteFirstStep* firstStep = nullptr;
  CompleteSecondStep* secondStep = nullptr;
  platform::SceneObject* coinGetEff = nullptr;  // the coin burst; carries a CoinFlyIn
  platform::SceneObject* coinGroup = nullptr;   // the coin counter's group, the burst's target
  platform::SceneObject* skinParent = nullptr;
  platform::ui::Text* ratioCoinText = nullptr;
  bool isNextClick = false;
  int finalCoin = 0;
  int baseCoin = 0;
  int coinRatio = 0;
  std::vector<int> baseCoinLst = {50, 60, 70, 80, 90, 100};
  std::vector<int> coinRatioLst = {2, 2, 2, 2, 2, 2, 2, 5, 5, 7};

  void DidInitUI() override {}
  void DidShowUI() override;
  void DidHideUI() override;

  // >> reward step
  void OnBonusBtnClick();
  void OnNoThanksBtnClick();
  void OnNextStepBtnClick();
  // >> progress step
  void OnNextLevelBtnClick();
  void OnSkinBtnClick();

  std::string CheckFields() const override;

 private:
  void setCoinProp();
  void coinFly();
  void collect(int amount, const char* source);
};

}  // namespace skidlane
