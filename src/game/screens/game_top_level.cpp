#include "game/screens/game_top_level.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "game/services/event_manager.h"
#include "game/services/progress/application_model.h"
#include "platform/core/engine.h"
#include "platform/core/tween.h"
#include "platform/services/services.h"
#include "platform/ui/ui.h"

namespace skidlane {

SKIDLANE_COMPONENT(GameTopLevel);

void GameTopLevel::Fields(platform::FieldSet<GameTopLevel>& f) {
  f.Field("levelText", &GameTopLevel::levelText)
      .Field("parkProgressLst", &GameTopLevel::parkProgressLst);
}

std::string GameTopLevel::CheckFields() const {
  if (!Object().GetComponent<platform::ui::CanvasGroup>()) return "the top bar needs a CanvasGroup";
  for (const platform::SceneObject* marker : parkProgressLst) {
    if (!marker || marker->ChildCount() < 2)
      return "each parking marker needs a parked mark and a highlight";
    if (!marker->Child(1)->GetComponent<platform::ui::Image>())
      return "a marker's highlight (child 1) needs an Image";
  }
  return {};
}

void GameTopLevel::OnActivate() {
  if (EventManager* hub = EventManager::Instance())
    subscriptions_.Add(hub->OnParkChange, this, &GameTopLevel::onParkChange);
}

void GameTopLevel::OnDeactivate() {
  subscriptions_.Clear();
}

void GameTopLevel::init() {
  thisGroup = Object().GetComponent<platform::ui::CanvasGroup>();
  if (levelText) {
    // 64-bit: a saved level of INT_MAX still shows its number.
    const std::string argument =
        " " + std::to_string(std::int64_t{ApplicationModel::CurrentLevel()} + 1);
    std::optional<std::string> label =
        platform::Services::Of(GetEngine()).GetTranslations().Lookup("level{0}", {argument});
    levelText->SetText(label ? *label : "Level" + argument);
  }
  onParkChange(ApplicationModel::CurrentParkIndex(), ApplicationModel::CurrentParkCnt());
}

void GameTopLevel::Show() {
  init();
  if (!thisGroup) return;
  platform::TweenEngine& tweens = GetEngine().Tweens();
  // A hide that has only just begun still reads alpha 1; it must not be left to finish.
  if (Object().ActiveSelf() && Object().ActiveInHierarchy() && thisGroup->alpha == 1 &&
      tweens.CountActive(thisGroup) == 0)
    return;
  tweens.Complete(thisGroup);
  thisGroup->alpha = 0;
  Object().SetActive(true);
  platform::ui::TweenAlpha(tweens, *thisGroup, 1, 0.2f);
}

void GameTopLevel::Hide() {
  if (!thisGroup) thisGroup = Object().GetComponent<platform::ui::CanvasGroup>();
  if (!thisGroup) return;
  platform::SceneObject& self = Object();
  platform::ui::TweenAlpha(GetEngine().Tweens(), *thisGroup, 0, 0.6f).OnComplete([&self] {
    self.SetActive(false);
  });
}

void GameTopLevel::onParkChange(int index, int max) {
  if (index == thisIndex && max == thisMax) return;
  thisIndex = index;
  thisMax = max;
  platform::TweenEngine& tweens = GetEngine().Tweens();
  const int n = std::min(max, static_cast<int>(parkProgressLst.size()));
  for (int i = 0; i < n; ++i) {
    platform::SceneObject& marker = *parkProgressLst[i];
    platform::SceneObject& parked = *marker.Child(0);
    platform::SceneObject& highlight = *marker.Child(1);
    marker.SetActive(true);
    if (i < index - 1) {
      parked.SetActive(true);
      highlight.SetActive(false);
    } else if (i == index - 1) {
      parked.SetActive(true);
      tweens.ScaleTo(marker, 1.2f, 0.2f).SetDelay(0.1f).SetLoops(2, platform::LoopType::kYoyo);
      highlight.SetActive(false);
    } else if (i == index) {
      parked.SetActive(false);
      auto* image = highlight.GetComponent<platform::ui::Image>();
      image->color = fadeColor;
      highlight.SetActive(true);
      const float delay = i == 0 ? 0.1f : 0.5f;
      tweens.ScaleTo(marker, 1.2f, 0.2f).SetDelay(delay).SetLoops(2, platform::LoopType::kYoyo);
      platform::ui::TweenAlpha(tweens, *image, 1, 0.2f).SetDelay(delay);
    } else {
      parked.SetActive(false);
      highlight.SetActive(false);
    }
  }
  for (std::size_t i = static_cast<std::size_t>(std::max(n, 0)); i < parkProgressLst.size(); ++i)
    parkProgressLst[i]->SetActive(false);
  centreMarkers(n);
}

void GameTopLevel::centreMarkers(int shown) {
  if (layoutPositions_.size() != parkProgressLst.size()) {
    layoutPositions_.clear();
    for (const platform::SceneObject* marker : parkProgressLst)
      layoutPositions_.push_back(marker->GetTransform().LocalPosition());
  }
  if (shown <= 0 || layoutPositions_.size() < 2) return;
  const platform::Vector3 first = layoutPositions_.front(), last = layoutPositions_.back();
  const platform::Vector3 step = layoutPositions_[1] - first;
  const platform::Vector3 middle = (first + last) * 0.5f;
  for (int i = 0; i < shown; ++i)
    parkProgressLst[i]->GetTransform().SetLocalPosition(middle + step * (i - (shown - 1) * 0.5f));
}

}  // namespace skidlane
