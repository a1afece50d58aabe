/*
 * Keeps the buy button and its price label in step with the player's coins while the panel is
 * active. Activation fills the panel once and then subscribes to coin changes; deactivation drops
 * the subscription.
 */
#include "game/garage/skin_common_controller.h"

#include "game/services/event_manager.h"
#include "game/services/progress/application_model.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui.h"

namespace skidlane {

SKIDLANE_COMPONENT(SkinCommonController);

void SkinCommonController::Fields(platform::FieldSet<SkinCommonController>& f) {
  f.Field("consumeBtn", &SkinCommonController::consumeBtn)
      .Field("extraCoinBtn", &SkinCommonController::extraCoinBtn)
      .Field("unLockText", &SkinCommonController::unLockText);
}

std::string SkinCommonController::CheckFields() const {
  if (!consumeBtn || !unLockText) return "consumeBtn and unLockText must be set";
  return {};
}

void SkinCommonController::OnActivate() {
  unLockText->SetText(std::to_string(ApplicationModel::GetCurrentSkinCost()));
  if (extraCoinBtn) extraCoinBtn->interactable = false;
  // The event reports later changes, so the present state has to be applied by hand here.
  onCoinChange(ApplicationModel::CurrentCoin());
  if (EventManager* hub = EventManager::Instance())
    subscriptions_.Add(hub->OnCoinChange, this, &SkinCommonController::onCoinChange);
}

void SkinCommonController::OnDeactivate() {
  subscriptions_.Clear();
}

void SkinCommonController::onCoinChange(int /*coin*/) {
  const int price = ApplicationModel::GetCurrentSkinCost();
  // A price of 99998 is still offered; from 99999 on both buttons are hidden and the label is left
  // as it was.
  if (price > 99998) {
    consumeBtn->Object().SetActive(false);
    if (extraCoinBtn) extraCoinBtn->Object().SetActive(false);
    return;
  }
  consumeBtn->interactable = ApplicationModel::IsCarCanBuy();
  unLockText->SetText(std::to_string(price));
}

}  // namespace skidlane
