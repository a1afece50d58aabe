#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/template.h"

namespace platform::ui {
class Button;
class Text;
}  // namespace platform::ui

namespace skidlane {

// The garage's buy panel: the price of the next car roll and the buy button, which takes taps
// only while the player can pay; both buttons go once every purchasable car is owned.
class SkinCommonController : public platform::Component {
 public:
  static void Fields(platform::FieldSet<SkinCommonController>& f);

  platform::ui::Button* consumeBtn = nullptr;
  platform::ui::Button* extraCoinBtn = nullptr;  // may be absent
  platform::ui::Text* unLockText = nullptr;

  void onCoinChange(int coin);

  void OnActivate() override;
  void OnDeactivate() override;
  std::string CheckFields() const override;

 private:
  platform::Subscriptions subscriptions_;
};

}  // namespace skidlane
