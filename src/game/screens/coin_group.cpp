/*
 * Shows the coin total and animates it towards each new one. Activation reads the current total
 * and subscribes to coin changes, each change replaces the running count with a new sequence, and
 * deactivation ends the subscription.
 */
#include "game/screens/coin_group.h"

#include "game/services/event_manager.h"
#include "game/services/progress/application_model.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace skidlane {

SKIDLANE_COMPONENT(CoinGroup);

void CoinGroup::Fields(platform::FieldSet<CoinGroup>& f) {
  f.Field("Icon", &CoinGroup::Icon).Field("coinText", &CoinGroup::coinText);
}

std::string CoinGroup::CheckFields() const {
  if (!coinText) return "coinText must be set";
  return {};
}

void CoinGroup::OnActivate() {
  currentNum = ApplicationModel::CurrentCoin();
  show(currentNum);
  if (EventManager* hub = EventManager::Instance())
    subscriptions_.Add(hub->OnCoinChange, this, &CoinGroup::onCoinChange);
}

void CoinGroup::OnDeactivate() {
  subscriptions_.Clear();
}

void CoinGroup::show(int value) {
  coinText->SetText(std::to_string(value));
}

void CoinGroup::onCoinChange(int to) {
  coro.Stop();
  coro = StartSequence(count(to));
}

platform::Sequence CoinGroup::count(int to) {
  // Integer division drops the remainder: from 100 to 150 the step is 2, the loop reaches 140, and
  // the assignment after it supplies the last 10.
  const int step = (to - currentNum) / 20;
  co_await platform::Wait(0.3f);
  for (int i = 0; i < 20; ++i) {
    currentNum += step;
    show(currentNum);
    co_await platform::Wait(0.05f);
  }
  currentNum = to;
  show(to);
}

}  // namespace skidlane
