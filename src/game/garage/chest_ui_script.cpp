#include "game/garage/chest_ui_script.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "game/garage/bao_xiang_open.h"
#include "game/screens/coin_fly_in.h"
#include "game/screens/game_ui_manager.h"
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
#include "platform/services/services.h"
#include "platform/ui/ui.h"

namespace skidlane {

SKIDLANE_COMPONENT(ChestUIScript);
SKIDLANE_UI_ACTION(ChestUIScript, OnOpenBtnClick);
SKIDLANE_UI_ACTION(ChestUIScript, OnKeyBtnClick);
SKIDLANE_UI_ACTION(ChestUIScript, OnChestBgClick);
SKIDLANE_UI_ACTION(ChestUIScript, OnCloseBtnClick);

using platform::Vector3;

void ChestUIScript::Fields(platform::FieldSet<ChestUIScript>& f) {
  f.Field("SkinParent", &ChestUIScript::SkinParent)
      .Field("chestParent", &ChestUIScript::chestParent)
      .Field("closeBtn", &ChestUIScript::closeBtn)
      .Field("coinSprite", &ChestUIScript::coinSprite)
      .Field("showSprite", &ChestUIScript::showSprite)
      .Field("coinGetEff", &ChestUIScript::coinGetEff)
      .Field("coinGroup", &ChestUIScript::coinGroup)
      .Field("wheelShowGo", &ChestUIScript::wheelShowGo)
      .Field("bg", &ChestUIScript::bg)
      .Field("showSpriteDefaultPos", &ChestUIScript::showSpriteDefaultPos)
      .Field("hintText", &ChestUIScript::hintText)
      .Field("prizeName", &ChestUIScript::prizeName)
      .Field("trailName", &ChestUIScript::trailName)
      .Field("keysLeft", &ChestUIScript::keysLeft);
}

std::string ChestUIScript::CheckFields() const {
  if (!chestParent || !closeBtn || !showSprite || !coinGetEff || !coinGroup || !wheelShowGo ||
      !bg || !coinSprite)
    return "chestParent, closeBtn, coinSprite, showSprite, coinGetEff, coinGroup, wheelShowGo "
           "and bg must be set";
  if (!coinGetEff->GetComponent<CoinFlyIn>()) return "coinGetEff needs a CoinFlyIn";
  const auto* anim = Object().GetComponentInChildren<platform::Animator>(true);
  if (!anim || !anim->HasState("OpenMine") || !anim->HasState("CloseMine"))
    return "needs an Animator with the states \"OpenMine\" and \"CloseMine\"";
  for (const platform::SceneObject* cell : chestParent->Children()) {
    const auto has = [cell](std::size_t i, auto* type) {
      using T = std::remove_pointer_t<decltype(type)>;
      return cell->Child(i) && cell->Child(i)->GetComponent<T>();
    };
    if (!has(0, static_cast<platform::ui::Image*>(nullptr)) ||
        !has(1, static_cast<platform::ui::Text*>(nullptr)) ||
        !has(2, static_cast<BaoXiangOpen*>(nullptr)) ||
        !has(3, static_cast<platform::ui::Button*>(nullptr)) ||
        !has(4, static_cast<platform::ui::Button*>(nullptr)))
      return "chest cell '" + cell->Name() +
             "' needs children: prize Image, amount Text, BaoXiangOpen, open Button, key Button";
  }
  return {};
}

// >> draw
int ChestUIScript::RandomCoin(int openIndex, bool isTrailGot, float r) {
  constexpr int kTrail = 0;
  if (openIndex == 0) {
    if (isTrailGot) return r < 0.5f ? 200 : r < 0.9f ? 150 : 300;
    return r < 0.5f ? 200 : r < 0.8f ? 150 : r < 0.9f ? 300 : kTrail;
  }
  if (openIndex == 1) {
    if (isTrailGot) return r < 0.5f ? 200 : 300;
    return r < 0.333f ? 200 : r < 0.666f ? 300 : kTrail;
  }
  if (openIndex == 2) {
    if (isTrailGot) return r < 0.5f ? 200 : 300;
    return kTrail;  // the third chest holds the trail when the first two did not
  }
  return 1;
}

void ChestUIScript::setRandomCoin() {
  const float r = GetEngine().GetRandom().Range(0.0f, 1.0f);
  platform::Log::Info(fmt::format("isGotTrail: {}, openIndex: {}, ran:{}",
                                  isTrailGot ? "True" : "False", openIndex, r));
  coinAdd = RandomCoin(openIndex, isTrailGot, r);
}

// >> screen hooks
void ChestUIScript::DidInitUI() {
  animator = Object().GetComponentInChildren<platform::Animator>(true);
  chestLst.clear();
  for (platform::SceneObject* cell : chestParent->Children()) {
    chest record;
    record.chestIcon = cell->Child(0)->GetComponent<platform::ui::Image>();
    record.chestCoinText = cell->Child(1)->GetComponent<platform::ui::Text>();
    record.chestSkin = cell->Child(2)->GetComponent<BaoXiangOpen>();
    record.chestNormalBtn = cell->Child(3)->GetComponent<platform::ui::Button>();
    record.chestKeyBtn = cell->Child(4)->GetComponent<platform::ui::Button>();
    chestLst.push_back(record);
  }
  gotStatus.assign(chestLst.size(), false);
}

void ChestUIScript::DidShowUI() {
  befaoeShow();
  bg->SetActive(true);
  m_SelfShowed = true;
  Object().SetActive(true);
  // A visit always starts from a running animator, whatever the last animation left behind.
  animator->SetEnabled(true);
  animator->Play("OpenMine");
}

void ChestUIScript::DidHideUI() {
  bg->SetActive(false);
  m_SelfShowed = false;
  Object().SetActive(false);
}

void ChestUIScript::befaoeShow() {
  platform::Engine& engine = GetEngine();
  platform::TweenEngine& tweens = engine.Tweens();
  coinGetEff->GetComponent<CoinFlyIn>()->Reset();

  const std::vector<int>& owned = ApplicationModel::TrailGotLst();
  const std::vector<int>& trails = ApplicationModel::TrailIdLst();
  const bool allOwned = std::all_of(trails.begin(), trails.end(), [&owned](int id) {
    return std::find(owned.begin(), owned.end(), id) != owned.end();
  });
  platform::Transform& preview = showSprite->GetTransform();
  if (allOwned) {
    isTrailGot = true;
    showSprite->SetSprite(coinSprite);
    preview.SetLocalPosition(showSpriteDefaultPos);
    wheelShowGo->SetActive(false);
    if (prizeName) prizeName->Object().SetActive(false);
  } else {
    isTrailGot = false;
    aimTrailId = ApplicationModel::GetTrailNextId();
    if (SkinController* skins = SkinController::Instance())
      if (auto sprite = platform::ui::FindSprite(engine, skins->GetTrailSpriteById(aimTrailId)))
        showSprite->SetSprite(*sprite);
    preview.SetLocalPosition(showSpriteDefaultPos - Vector3(0, 0, 1.21f));
    wheelShowGo->SetActive(true);
    if (prizeName) {
      prizeName->SetText(translated(trailName));
      prizeName->Object().SetActive(true);
    }
  }

  isKeyOpen = false;
  openIndex = 0;
  for (std::size_t i = 0; i < chestLst.size(); ++i) {
    chest& cell = chestLst[i];
    cell.chestIcon->Object().SetActive(false);
    cell.chestCoinText->Object().SetActive(false);
    cell.chestSkin->Init();
    cell.chestSkin->Object().SetActive(true);
    cell.chestNormalBtn->Object().SetActive(true);
    cell.chestKeyBtn->Object().SetActive(false);
    gotStatus[i] = false;
  }

  // Completed before it is hidden: a pop-in still waiting would show the button as it ends.
  platform::SceneObject& close = closeBtn->Object();
  tweens.Complete(&close);
  close.SetActive(false);
  close.GetTransform().SetLocalScale(Vector3(0));

  showHint();
  if (EventLogManager* log = EventLogManager::Instance()) log->LogChestPage();
}

std::string ChestUIScript::translated(const std::string& key) const {
  const std::optional<std::string> text =
      platform::Services::Of(GetEngine()).GetTranslations().Lookup(key);
  return text ? *text : key;
}

void ChestUIScript::showHint() {
  if (!hintText) return;
  if (openIndex == 0) {
    // The layout's text, translated where it starts; kept to come back to on the next visit.
    if (freeHint_.empty()) freeHint_ = translated(hintText->text);
    hintText->SetText(freeHint_);
    hintText->Object().SetActive(true);
    return;
  }
  const int left = static_cast<int>(std::count(gotStatus.begin(), gotStatus.end(), false));
  if (left == 0 || keysLeft.empty()) {
    hintText->Object().SetActive(false);
    return;
  }
  const std::optional<std::string> text =
      platform::Services::Of(GetEngine()).GetTranslations().Lookup(keysLeft, {left});
  hintText->SetText(text ? *text : std::to_string(left));
  hintText->Object().SetActive(true);
}

// >> buttons
bool ChestUIScript::validIndex(int index) const {
  return index >= 0 && index < static_cast<int>(chestLst.size());
}

void ChestUIScript::OnOpenBtnClick(int index) {
  if (openIndex != 0 || !validIndex(index)) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->AudioButtonClick();
  platform::Log::Info(fmt::format("btn index :{}", index));
  for (int i = 0; i < static_cast<int>(chestLst.size()); ++i) {
    if (i == index)
      chestGot(i);
    else
      chestChange(i);
  }
  isKeyOpen = true;
  for (chest& cell : chestLst) cell.chestKeyBtn->interactable = true;

  platform::SceneObject& close = closeBtn->Object();
  platform::Ref<platform::SceneObject> closeRef(&close);
  GetEngine()
      .Tweens()
      .ScaleTo(close, 1, 0.5f)
      .SetDelay(2)
      .SetEase(platform::Ease::kOutBack)
      .OnStart([closeRef] {
        if (platform::SceneObject* button = closeRef.get()) button->SetActive(true);
      });
}

void ChestUIScript::OnKeyBtnClick(int index) {
  if (openIndex == 0 || !validIndex(index) || gotStatus[index]) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->AudioButtonClick();
  chestGot(index);
}

void ChestUIScript::OnChestBgClick(int index) {
  if (openIndex == 0)
    OnOpenBtnClick(index);
  else
    OnKeyBtnClick(index);
}

void ChestUIScript::OnCloseBtnClick() {
  if (AudioManager* audio = AudioManager::Instance()) audio->AudioButtonClick();
  playClose();
}

void ChestUIScript::playClose() {
  animator->SetEnabled(true);
  animator->Play("CloseMine");
}

// >> chests
void ChestUIScript::chestChange(int index) {
  platform::Log::Info(fmt::format("chestChange index :{}", index));
  chestLst[index].chestNormalBtn->Object().SetActive(false);
  chestLst[index].chestKeyBtn->Object().SetActive(true);
}

bool ChestUIScript::isGotAll() const {
  return std::all_of(gotStatus.begin(), gotStatus.end(), [](bool got) { return got; });
}

void ChestUIScript::chestGot(int index) {
  if (gotStatus[index]) {
    if (isGotAll()) playClose();
    return;
  }
  setRandomCoin();
  platform::Log::Info(std::to_string(openIndex));
  chest& cell = chestLst[index];
  const int amount = coinAdd;
  if (amount != 0) {
    cell.chestIcon->SetSprite(coinSprite);
    cell.chestCoinText->SetText(std::to_string(amount));
  } else {
    if (SkinController* skins = SkinController::Instance())
      if (auto sprite =
              platform::ui::FindSprite(GetEngine(), skins->GetTrailSpriteById(aimTrailId)))
        cell.chestIcon->SetSprite(*sprite);
    // Stored the moment it is won, before the chest has finished opening.
    ApplicationModel::AddTrail(aimTrailId);
    cell.chestCoinText->SetText(trailName.empty() ? std::string() : translated(trailName));
    isTrailGot = true;
  }

  // Each opening pays what was drawn for it, however many chests open at once.
  platform::Ref<ChestUIScript> self(this);
  platform::Ref<BaoXiangOpen> model(cell.chestSkin);
  cell.chestSkin->Open([self, model, index, amount] {
    ChestUIScript* room = self.get();
    if (!room) return;
    if (BaoXiangOpen* box = model.get()) box->Object().SetActive(false);
    if (amount != 0) {
      ApplicationModel::ObtainCoin(amount);
      room->coinFly(amount);
    }
    room->chestGotEnd(index);
    if (amount != 0)
      if (EventLogManager* log = EventLogManager::Instance()) log->LogObtainCoin(amount, "chest");
  });
  cell.chestNormalBtn->Object().SetActive(false);
  cell.chestKeyBtn->Object().SetActive(false);
  gotStatus[index] = true;
  ++openIndex;
  showHint();
}

void ChestUIScript::chestGotEnd(int index) {
  chestLst[index].chestIcon->Object().SetActive(true);
  chestLst[index].chestCoinText->Object().SetActive(true);
  if (isGotAll()) playClose();
}

void ChestUIScript::coinFly(int num) {
  const Vector3 at = coinGroup->GetTransform().LocalPosition();
  platform::Log::Info(
      fmt::format("coinGroup.localPosition:({:.1f}, {:.1f}, {:.1f})", at.x, at.y, at.z));
  coinGetEff->GetComponent<CoinFlyIn>()->Fly(num);
}

// >> animation events
void ChestUIScript::DisableAnimator() {
  animator->SetEnabled(false);
}

void ChestUIScript::CloseAnimationEvent() {
  if (GameUIManager* ui = GameUIManager::Instance())
    ui->ShowUI(GameUIManager::UIType::_LEVELCOMPLETE);
}

void ChestUIScript::OnAnimationEvent(std::string_view name) {
  if (name == "DisableAnimator")
    DisableAnimator();
  else if (name == "CloseAnimationEvent")
    CloseAnimationEvent();
}

}  // namespace skidlane
