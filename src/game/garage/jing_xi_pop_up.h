#pragma once

#include <functional>
#include <string>

#include "game/screens/garage_views.h"
#include "platform/core/component.h"
#include "platform/core/template.h"

namespace platform::ui {
class CanvasGroup;
class Text;
}  // namespace platform::ui

namespace skidlane {

class BreathVideoButtonUtils;
class FadesColor;
class SupriseGift;

// The surprise gift ("jing xi": surprise) offered every few levels after a level is won. Taking it
// opens the gift box and reveals the prize (car 304 the first time, then mostly coins); declining
// pushes the next offer further away. The callback given to TryShowJingXi runs once either way.
class JingXiPopUp : public JingXiPopUpView {
 public:
  static void Fields(platform::FieldSet<JingXiPopUp>& f);

  // Coins for a roll once car 304 is owned, or 0 where the roll draws a surprise car.
  // `r` is a draw in [0, 1].
  static int PrizeCoin(float r);

  platform::SceneObject* prizeGroup = nullptr;
  SupriseGift* baoXiang = nullptr;
  platform::SceneObject* carEff = nullptr;
  platform::SceneObject* coinEff = nullptr;
  platform::SceneObject* coinPos = nullptr;
  platform::SceneObject* skinRoate = nullptr;
  BreathVideoButtonUtils* btnGroup = nullptr;
  platform::SceneObject* skinHead = nullptr;
  platform::ui::Text* addCoinText = nullptr;
  platform::SceneObject* getBtn = nullptr;
  platform::SceneObject* coinIcon = nullptr;
  FadesColor* fades = nullptr;
  int jingxiStep = 0;
  std::function<void()> endCallBack;
  int addCoin = 0;
  platform::ui::CanvasGroup* group = nullptr;

  void TryShowJingXi(std::function<void()> callBack) override;
  void OnGetBtnClick();
  void OnNoThanksBtnClick();
  void Hide(float time);

  std::string CheckFields() const override;

 private:
  void Show();
  void prepare();
  void reveal();
  void roll();
  void showCar();
  void showCoin(int coins);
  void coinFly(int num);
};

}  // namespace skidlane
