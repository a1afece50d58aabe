/*
 * Animates the progress panel from its stored percentage to the new one. Init must run before
 * Show: it places the panel out of view and loads the old value, from which the climb starts. Show
 * books the gain at once and starts the drop, whose end starts rise. Both hide the object when no
 * progress car is left to win.
 */
#include "game/garage/skin_progress.h"

#include <algorithm>

#include "game/screens/game_ui_manager.h"
#include "game/services/progress/application_model.h"
#include "platform/core/engine.h"
#include "platform/core/handle.h"
#include "platform/core/tween.h"
#include "platform/ui/ui.h"

namespace skidlane {

SKIDLANE_COMPONENT(SkinProgress);

void SkinProgress::Fields(platform::FieldSet<SkinProgress>& f) {
  f.Field("ground", &SkinProgress::ground)
      .Field("addBtn", &SkinProgress::addBtn)
      .Field("fill", &SkinProgress::fill)
      .Field("fillText", &SkinProgress::fillText);
}

std::string SkinProgress::CheckFields() const {
  if (!ground || !fill || !fillText) return "ground, fill and fillText must be set";
  if (!ground->GetComponent<platform::ui::Image>()) return "ground needs an Image";
  return {};
}

bool SkinProgress::allOwned() {
  return ApplicationModel::SkinProgressGotLst().size() >=
         ApplicationModel::SkinProgressIdLst().size();
}

void SkinProgress::showPercent() {
  fill->SetFillAmount(static_cast<float>(currentPercent) / 100);
  fillText->SetText(std::to_string(currentPercent) + "%");
}

void SkinProgress::Init() {
  if (allOwned()) {
    Object().SetActive(false);
    return;
  }
  // A climb left from an earlier show would go on writing currentPercent and the bar.
  addCoro.Stop();
  isAddClick = false;
  platform::TweenEngine& tweens = GetEngine().Tweens();
  auto* image = ground->GetComponent<platform::ui::Image>();
  tweens.Kill(ground);
  tweens.Kill(image);
  float height = 0;
  if (auto* rect = ground->GetComponent<platform::ui::RectTransform>()) height = rect->RectSize().y;
  // The panel starts one panel height up, or at 0 without a RectTransform, and transparent; Show
  // brings it to 0.
  ground->GetTransform().SetLocalPosition({0, height, 0});
  image->color = platform::Color(1, 1, 1, 0);
  if (addBtn) {
    tweens.Kill(addBtn);
    addBtn->SetActive(false);
  }
  currentPercent = ApplicationModel::CurrentSkinProgress();
  showPercent();
}

float SkinProgress::Show() {
  if (allOwned()) {
    Object().SetActive(false);
    return 0;
  }
  platform::TweenEngine& tweens = GetEngine().Tweens();
  platform::ui::TweenAlpha(tweens, *ground->GetComponent<platform::ui::Image>(), 1, 0.6f)
      .SetDelay(1.7f);
  targetPercent = ApplicationModel::SkinProgressAdd();
  // The drop can outlive this component, so the callback holds a Ref and does nothing once the
  // component is gone.
  platform::Ref<SkinProgress> self(this);
  platform::ui::TweenAnchoredY(tweens, *ground, 0, 0.6f)
      .SetDelay(1.7f)
      .SetEase(platform::Ease::kOutBounce)
      .OnComplete([self] {
        if (SkinProgress* meter = self.get()) meter->addCoro = meter->StartSequence(meter->rise());
      });
  // The delay of 1.7 plus the drop of 0.6; the climb comes after this time.
  return 2.3f;
}

platform::Sequence SkinProgress::rise() {
  // Gains leave a gap of at least 10; a smaller stored gap still climbs one per tick. A step
  // that does not divide the gap stops at the target, so the bar never reads above it.
  const int step = std::max((targetPercent - currentPercent) / 10, 1);
  co_await platform::Wait(percentWait);
  while (currentPercent < targetPercent) {
    // From 20 to 43 the gap is 23 and the step 2: the bar reads 22, 24 and so on to 42, then 43,
    // in 12 ticks.
    currentPercent = std::min(currentPercent + step, targetPercent);
    showPercent();
    co_await platform::Wait(percentWait);
  }
  currentPercent = targetPercent;
  showPercent();
  if (targetPercent != 100) co_return;
  if (GameUIManager* ui = GameUIManager::Instance()) ui->NewSkinPageShow(0);
  // The stored progress is reset before the wait, while the bar stays at 100% for another half
  // second.
  ApplicationModel::RestSkinProgress();
  targetPercent = 0;
  co_await platform::Wait(0.5f);
  currentPercent = 0;
  showPercent();
}

}  // namespace skidlane
