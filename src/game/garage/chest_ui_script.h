#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/screens/ui_base.h"
#include "platform/anim/animator.h"
#include "platform/core/math.h"
#include "platform/core/template.h"
#include "platform/ui/sprite.h"

namespace platform::ui {
class Button;
class Image;
class Text;
}  // namespace platform::ui

namespace skidlane {

class BaoXiangOpen;

// The chest room shown after a chest level. The first chest tapped opens for free, the others
// by their extra-key buttons; while trails are missing one of the first three chests holds the
// room's trail. It hands over to the level-complete screen when its closing animation ends.
//
// Each cell under `chestParent` holds, in child order: the prize image, the amount text, the
// chest model (BaoXiangOpen), the free open button and the extra-key button. The animator
// plays "OpenMine" on show and "CloseMine" to leave; "CloseMine" ends with the event
// "CloseAnimationEvent".
class ChestUIScript : public UIBase, public platform::AnimationEventListener {
 public:
  struct chest {
    platform::ui::Image* chestIcon = nullptr;
    platform::ui::Text* chestCoinText = nullptr;
    BaoXiangOpen* chestSkin = nullptr;
    platform::ui::Button* chestNormalBtn = nullptr;
    platform::ui::Button* chestKeyBtn = nullptr;
  };

  static void Fields(platform::FieldSet<ChestUIScript>& f);

  // Coins of one opening, by the chests already opened in this visit and whether a trail can
  // still be won; 0 is the trail. `r` is a draw in [0, 1].
  static int RandomCoin(int openIndex, bool isTrailGot, float r);

  platform::SceneObject* SkinParent = nullptr;
  platform::SceneObject* chestParent = nullptr;
  platform::ui::Button* closeBtn = nullptr;
  platform::ui::Sprite coinSprite;
  platform::ui::Image* showSprite = nullptr;
  platform::SceneObject* coinGetEff = nullptr;
  platform::SceneObject* coinGroup = nullptr;
  platform::SceneObject* wheelShowGo = nullptr;
  platform::SceneObject* bg = nullptr;
  platform::Vector3 showSpriteDefaultPos{0};
  // The line under the title: the layout's free-chest text until the free chest is open, then
  // how many keys are left (`keysLeft`, a translation key with the count as {0}).
  platform::ui::Text* hintText = nullptr;
  // Names a trail prize (translation key `trailName`), under the top prize and in its chest.
  platform::ui::Text* prizeName = nullptr;
  std::string trailName;
  std::string keysLeft;
  platform::Animator* animator = nullptr;
  std::vector<chest> chestLst;
  int openIndex = 0;
  std::vector<bool> gotStatus;
  bool isTrailGot = false;
  int coinAdd = 0;
  bool isKeyOpen = false;  // the extra-key buttons are usable
  int aimTrailId = 0;

  void DidInitUI() override;
  void DidShowUI() override;
  void DidHideUI() override;

  void OnOpenBtnClick(int index);
  void OnKeyBtnClick(int index);
  void OnChestBgClick(int index);
  void OnCloseBtnClick();
  void DisableAnimator();
  void CloseAnimationEvent();

  void OnAnimationEvent(std::string_view name) override;
  std::string CheckFields() const override;

 private:
  void befaoeShow();
  void chestChange(int index);
  void chestGot(int index);
  void chestGotEnd(int index);
  void setRandomCoin();
  void coinFly(int num);
  bool isGotAll() const;
  bool validIndex(int index) const;
  void playClose();
  void showHint();
  std::string translated(const std::string& key) const;

  std::string freeHint_;  // the hint as the layout has it, translated
};

}  // namespace skidlane
