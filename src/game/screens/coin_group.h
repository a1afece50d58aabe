#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/sequence.h"
#include "platform/core/template.h"

namespace platform::ui {
class Text;
}  // namespace platform::ui

namespace skidlane {

// The coin counter: shows the coin total and counts to each new total in 20 steps over 1.3 s.
// A change during a count restarts it from the value reached.
class CoinGroup : public platform::Component {
 public:
  static void Fields(platform::FieldSet<CoinGroup>& f);

  platform::SceneObject* Icon = nullptr;
  platform::ui::Text* coinText = nullptr;
  int currentNum = 0;
  platform::SequenceHandle coro;

  void onCoinChange(int to);

  void OnActivate() override;
  void OnDeactivate() override;
  std::string CheckFields() const override;

 private:
  platform::Sequence count(int to);
  void show(int value);
  platform::Subscriptions subscriptions_;
};

}  // namespace skidlane
