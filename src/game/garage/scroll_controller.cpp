#include "game/garage/scroll_controller.h"

#include <algorithm>

#include "game/services/event_log_manager.h"
#include "game/services/progress/application_model.h"
#include "game/services/progress/skin_controller.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/tween.h"
#include "platform/ui/ui.h"

namespace skidlane {

SKIDLANE_COMPONENT(ScrollController);
SKIDLANE_UI_ACTION(ScrollController, OnPageChangeBegin);
SKIDLANE_UI_ACTION(ScrollController, OnPageChange);

void ScrollController::Fields(platform::FieldSet<ScrollController>& f) {
  f.Field("pageLst", &ScrollController::pageLst)
      .Field("tailGroup", &ScrollController::tailGroup)
      .Field("tailLst", &ScrollController::tailLst)
      .Field("snap", &ScrollController::snap)
      .Field("singleType", &ScrollController::singleType)
      .Field("skinParent", &ScrollController::skinParent);
}

std::string ScrollController::CheckFields() const {
  if (!snap) return "snap must be set";
  if (pageLst.empty()) return "pageLst needs at least one page";
  for (const platform::SceneObject* page : pageLst)
    if (!page) return "pageLst holds an unset page";
  return {};
}

SingleMember* ScrollController::member(int id) const {
  const auto found = singleMembersAll.find(id);
  return found == singleMembersAll.end() ? nullptr : found->second;
}

void ScrollController::Init() {
  scrollCroup = Object().GetComponent<platform::ui::CanvasGroup>();
  singleMembersAll.clear();
  for (platform::SceneObject* page : pageLst)
    for (platform::SceneObject* cell : page->Children())
      if (SingleMember* single = cell->GetComponent<SingleMember>())
        singleMembersAll[single->Id()] = single;
  freshTail();
  rollCoro.Stop();
}

void ScrollController::Show() {
  Object().SetActive(true);
  currentSelectId = singleType == SingleType::_Trail ? ApplicationModel::CurrentTrailId()
                                                     : ApplicationModel::CurrentSkinId();
  pageIndex = 0;
  for (auto& [id, single] : singleMembersAll) single->Init();
  if (SingleMember* current = member(currentSelectId)) current->Select();
  popTail();
}

void ScrollController::Hide() {
  Object().SetActive(false);
}

void ScrollController::popTail() {
  if (!tailGroup) return;
  platform::TweenEngine& tweens = GetEngine().Tweens();
  tweens.Complete(tailGroup);
  tailGroup->GetTransform().SetLocalScale(platform::Vector3(0));
  tweens.ScaleTo(*tailGroup, 1, 0.3f).SetEase(platform::Ease::kOutBack);
}

void ScrollController::freshTail() {
  if (!tailGroup) return;
  for (std::size_t i = 0; i < tailLst.size(); ++i)
    if (tailLst[i]) tailLst[i]->SetActive(static_cast<int>(i) == pageIndex);
}

void ScrollController::OnPageChangeBegin() {}

void ScrollController::OnPageChange(int /*index*/) {
  pageIndex = snap->CurrentPage();
  popTail();
  freshTail();
}

void ScrollController::OnSelectCall(int id) {
  if (id != currentSelectId)
    if (SingleMember* previous = member(currentSelectId)) previous->OffSelect();
  if (SingleMember* chosen = member(id)) chosen->Select();
  currentSelectId = id;
  if (singleType == SingleType::_Trail) {
    ApplicationModel::ChangeTrail(id);
    return;
  }
  ApplicationModel::ChangeSkin(id);
  if (SkinController* skins = SkinController::Instance()) skins->LoadCurrentSkin(skinParent);
}

void ScrollController::Roll(std::function<void()> callback) {
  const std::vector<int>& bought = ApplicationModel::SkinCostGotLst();
  std::vector<int> candidates;
  for (int id = 1; id <= 8; ++id)
    if (std::find(bought.begin(), bought.end(), id) == bought.end()) candidates.push_back(id);
  if (candidates.empty()) return;
  platform::Random& random = GetEngine().GetRandom();
  const int k = static_cast<int>(candidates.size());
  std::deque<int> order;
  order.push_back(candidates[static_cast<std::size_t>(random.Range(0, k))]);
  if (k > 1) {
    for (int i = 0; i < k + 6; ++i) {
      int next = order.back();
      while (next == order.back()) next = candidates[static_cast<std::size_t>(random.Range(0, k))];
      order.push_back(next);
    }
  }
  rollSequence_.assign(order.begin(), order.end());
  rollResult_ = order.back();
  rollCoro.Stop();
  rollCoro = StartSequence(roll(std::move(order), std::move(callback)));

  const int price = ApplicationModel::GetCurrentSkinCost();
  ApplicationModel::ConsumeCoin(price);
  if (EventLogManager* log = EventLogManager::Instance()) log->LogConsumeCoin(price, "random");
}

platform::Sequence ScrollController::roll(std::deque<int> order, std::function<void()> callback) {
  if (SingleMember* current = member(currentSelectId)) current->OffSelect();
  while (true) {
    const int shown = order.front();
    order.pop_front();
    SingleMember* cell = member(shown);
    if (cell) cell->Select();
    co_await platform::Wait(static_cast<float>(order.size()) * 0.01f + 0.05f);
    if (order.empty()) break;
    if (cell) cell->OffSelect();
  }
  co_await platform::Wait(0.08f);

  const int won = rollResult_;
  currentSelectId = won;
  ApplicationModel::AddCostSkin(won);
  if (SkinController* skins = SkinController::Instance()) skins->LoadCurrentSkin(skinParent);
  if (SingleMember* cell = member(won)) cell->SetGot();
  if (callback) callback();
}

}  // namespace skidlane
