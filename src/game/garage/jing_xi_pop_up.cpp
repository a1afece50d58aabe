#include "game/garage/jing_xi_pop_up.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/garage/suprise_gift.h"
#include "game/screens/breath_video_button_utils.h"
#include "game/screens/coin_fly_in.h"
#include "game/screens/fades_color.h"
#include "game/services/audio_manager.h"
#include "game/services/event_log_manager.h"
#include "game/services/progress/application_model.h"
#include "game/services/progress/skin_controller.h"
#include "platform/core/engine.h"
#include "platform/core/handle.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/tween.h"
#include "platform/ui/ui.h"

namespace skidlane {

SKIDLANE_COMPONENT(JingXiPopUp);
SKIDLANE_UI_ACTION(JingXiPopUp, OnGetBtnClick);
SKIDLANE_UI_ACTION(JingXiPopUp, OnNoThanksBtnClick);

using platform::Ease;
using platform::Vector3;

namespace {
constexpr int kFirstSurpriseCar = 304;
constexpr float kCarShowSeconds = 3;
constexpr float kCoinShowSeconds = 1.8f;

// A level index `steps` after `level`, held at the largest int a saved level can reach.
int LevelAfter(int level, int steps) {
  return static_cast<int>(
      std::min<std::int64_t>(std::int64_t{level} + steps, std::numeric_limits<int>::max()));
}

}  // namespace

void JingXiPopUp::Fields(platform::FieldSet<JingXiPopUp>& f) {
  f.Field("prizeGroup", &JingXiPopUp::prizeGroup)
      .Field("baoXiang", &JingXiPopUp::baoXiang)
      .Field("carEff", &JingXiPopUp::carEff)
      .Field("coinEff", &JingXiPopUp::coinEff)
      .Field("coinPos", &JingXiPopUp::coinPos)
      .Field("skinRoate", &JingXiPopUp::skinRoate)
      .Field("btnGroup", &JingXiPopUp::btnGroup)
      .Field("skinHead", &JingXiPopUp::skinHead)
      .Field("addCoinText", &JingXiPopUp::addCoinText)
      .Field("getBtn", &JingXiPopUp::getBtn)
      .Field("coinIcon", &JingXiPopUp::coinIcon)
      .Field("fades", &JingXiPopUp::fades)
      .Field("jingxiStep", &JingXiPopUp::jingxiStep);
}

std::string JingXiPopUp::CheckFields() const {
  if (!prizeGroup || !baoXiang || !carEff || !coinEff || !coinPos || !skinRoate || !btnGroup ||
      !skinHead || !addCoinText || !coinIcon || !fades)
    return "prizeGroup, baoXiang, carEff, coinEff, coinPos, skinRoate, btnGroup, skinHead, "
           "addCoinText, coinIcon and fades must be set";
  if (!coinEff->GetComponent<CoinFlyIn>()) return "coinEff needs a CoinFlyIn";
  return {};
}

int JingXiPopUp::PrizeCoin(float r) {
  if (r < 0.05f) return 300;
  if (r < 0.25f) return 0;  // a surprise car
  if (r < 0.55f) return 200;
  return 150;
}

// >> offer
void JingXiPopUp::TryShowJingXi(std::function<void()> callBack) {
  const int level = ApplicationModel::CurrentLevel();
  int& due = ApplicationModel::JingXiLevel();
  platform::Log::Info(fmt::format(
      "ApplicationModel.CurrentLevel: {};ApplicationModel.JingXiLevel: {}", level, due));
  endCallBack = std::move(callBack);
  if (level < due || due % 10 == 9) {
    // No offer for a due level ending in 9: the offer moves on by one level.
    if (level >= due) due = LevelAfter(level, 1);
    std::function<void()> next = std::move(endCallBack);
    endCallBack = nullptr;
    if (next) next();
    return;
  }
  Show();
}

void JingXiPopUp::prepare() {
  platform::TweenEngine& tweens = GetEngine().Tweens();
  if (!group) group = Object().GetComponent<platform::ui::CanvasGroup>();
  if (!group) group = &Object().AddComponent<platform::ui::CanvasGroup>();
  group->interactable = false;
  if (jingxiStep <= 3) jingxiStep = 4;
  group->alpha = 0;
  if (getBtn) getBtn->SetActive(false);
  skinHead->SetActive(false);
  tweens.Complete(skinHead);
  skinHead->GetTransform().SetLocalScale(Vector3(0));
  coinIcon->SetActive(false);
  platform::SceneObject& amount = addCoinText->Object();
  amount.SetActive(false);
  tweens.Complete(&amount);
  amount.GetTransform().SetLocalScale(Vector3(0));
  prizeGroup->SetActive(false);
  baoXiang->Object().SetActive(true);
  tweens.Kill(skinRoate);
  skinRoate->GetTransform().SetLocalEuler({0, 210, 0});
  btnGroup->Object().SetActive(false);
  carEff->SetActive(false);
  coinEff->SetActive(false);
  coinEff->GetTransform().SetLocalPosition(Vector3(0));
  addCoin = 0;
  fades->Object().SetActive(false);
}

void JingXiPopUp::Show() {
  prepare();
  Object().SetActive(true);
  platform::ui::TweenAlpha(GetEngine().Tweens(), *group, 1, 0.2f);
  group->interactable = true;
  btnGroup->Object().SetActive(true);
  baoXiang->Object().SetActive(true);
}

// >> buttons
void JingXiPopUp::OnGetBtnClick() {
  if (AudioManager* audio = AudioManager::Instance()) audio->AudioButtonClick();
  group->interactable = false;
  btnGroup->Stop();
  platform::Ref<JingXiPopUp> self(this);
  baoXiang->ClickCallBack([self] {
    if (JingXiPopUp* popUp = self.get()) popUp->reveal();
  });
  baoXiang->SetIsOpened(true);
}

void JingXiPopUp::OnNoThanksBtnClick() {
  if (AudioManager* audio = AudioManager::Instance()) audio->AudioButtonClick();
  group->interactable = false;
  btnGroup->Stop();
  Hide(0);
}

// >> prize
void JingXiPopUp::reveal() {
  platform::Ref<JingXiPopUp> self(this);
  fades->Play([self] {
    JingXiPopUp* popUp = self.get();
    if (!popUp) return;
    popUp->roll();
    popUp->baoXiang->Object().SetActive(false);
  });
}

void JingXiPopUp::roll() {
  prizeGroup->SetActive(true);
  const std::vector<int>& owned = ApplicationModel::SkinJingXiGotLst();
  if (std::find(owned.begin(), owned.end(), kFirstSurpriseCar) == owned.end()) {
    ApplicationModel::AddJingXiSkin(kFirstSurpriseCar);
    showCar();
    return;
  }
  int coins = PrizeCoin(GetEngine().GetRandom().Range(0.0f, 1.0f));
  if (coins == 0) {
    const int id = ApplicationModel::GetSkinJingXiNextId();
    platform::Log::Info(fmt::format("jing xi car: {}", id));
    if (id != -1) {
      ApplicationModel::AddJingXiSkin(id);
      showCar();
      return;
    }
    coins = 150;  // every surprise car is owned already
  }
  showCoin(coins);
}

void JingXiPopUp::showCar() {
  addCoin = 0;
  platform::TweenEngine& tweens = GetEngine().Tweens();
  if (SkinController* skins = SkinController::Instance()) skins->LoadCurrentSkin(skinRoate);
  skinRoate->SetActive(true);
  skinHead->SetActive(true);
  tweens.ScaleTo(*skinHead, 1, 0.3f).SetEase(Ease::kOutBack);
  // Half a turn every 2 s, each loop on from the last: 90 degrees per second.
  tweens.RotateLocal(*skinRoate, {0, 180, 0}, 2, platform::RotateMode::kAdd)
      .SetEase(Ease::kLinear)
      .SetLoops(-1, platform::LoopType::kIncremental);
  carEff->SetActive(true);
  Hide(kCarShowSeconds);
}

void JingXiPopUp::showCoin(int coins) {
  addCoin = coins;
  skinRoate->SetActive(false);
  platform::SceneObject& amount = addCoinText->Object();
  addCoinText->SetText("+" + std::to_string(coins));
  amount.SetActive(true);
  amount.GetTransform().SetLocalScale(Vector3(0));
  GetEngine().Tweens().ScaleTo(amount, 1, 0.3f).SetEase(Ease::kOutBack);
  coinIcon->SetActive(true);
  coinFly(coins);
  Hide(kCoinShowSeconds);
}

void JingXiPopUp::coinFly(int num) {
  coinEff->GetComponent<CoinFlyIn>()->Fly(num);
  // Credited at the reveal, not when the pop-up closes.
  ApplicationModel::ObtainCoin(num);
  if (EventLogManager* log = EventLogManager::Instance()) log->LogObtainCoin(num, "surprise_gift");
}

// >> closing
void JingXiPopUp::Hide(float time) {
  if (time != 0) {
    jingxiStep = 4;
  } else {
    jingxiStep += 1;
    if (jingxiStep > 5) jingxiStep = 6;
  }
  ApplicationModel::JingXiLevel() = LevelAfter(ApplicationModel::CurrentLevel(), jingxiStep);
  platform::Ref<JingXiPopUp> self(this);
  platform::ui::TweenAlpha(GetEngine().Tweens(), *group, 0, 0.2f).SetDelay(time).OnComplete([self] {
    JingXiPopUp* popUp = self.get();
    if (!popUp) return;
    std::function<void()> next = std::move(popUp->endCallBack);
    popUp->endCallBack = nullptr;
    if (next) next();
    popUp->Object().SetActive(false);
  });
}

}  // namespace skidlane
