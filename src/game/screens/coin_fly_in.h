#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/template.h"

namespace platform {
class SceneObject;
}  // namespace platform

namespace skidlane {

// The coin fly-in: a coin burst that flies to a coin counter while the coin-fly sound ticks.
// It sits on the burst object; every screen that pays coins uses it, each with its own variant
// set as data in its layout. The burst moves in its parent's local coordinates to the target's
// local position plus `offsetX` in x.
//
//   {"name": "CoinBurst", "active": false,
//    "components": [{"type": "CoinFlyIn", "target": "CoinGroup", "offsetX": 80, "delay": 0.2,
//                    "resetAtFly": "_None"}]}
//
//   Variants:          offsetX  delay  resetAtFly            target
//   level complete     80       0.2    _None (Reset() at preparation)  coin counter group
//   garage             80       0.2    _HideCompleteReset    coin counter group
//   chest room         60       0.1    _HideCompleteReset    coin counter group
//   surprise gift      80       0.1    _HideReset            coin position marker
//
//   CoinFlyIn* fly = burst->GetComponent<CoinFlyIn>();
//   fly->Reset();                 // stop, back to (0, 0, 0), hidden
//   fly->Fly(coinRatio * coins);  // show and fly; AudioCoinFly(amount, 0.6, 0.6)
//
// The screen owns the burst object; the fly tween belongs to it and dies with it.
class CoinFlyIn : public platform::Component {
 public:
  // What a fly-in does to the burst before it starts moving.
  enum class ResetMode {
    _None,               // nothing: the screen calls Reset() when it prepares itself
    _HideReset,          // hide, put at (0, 0, 0), show
    _HideCompleteReset,  // hide, complete the running flight, put at (0, 0, 0), show
  };

  static void Fields(platform::FieldSet<CoinFlyIn>& f);

  platform::SceneObject* target = nullptr;  // the coin counter (or a marker) to fly to
  float offsetX = 80;                       // added to the target's local x
  float delay = 0.2f;                       // seconds before the burst moves
  float duration = 1;                       // seconds of flight
  float soundDuration = 0.6f;               // AudioCoinFly's duration
  float soundDelay = 0.6f;                  // AudioCoinFly's delay
  ResetMode resetAtFly = ResetMode::_None;
  // Optional look: an Animator state on the burst played at each fly-in ("" plays none).
  std::string burstState;

  // Stops the flight, puts the burst at (0, 0, 0) and hides it.
  void Reset();
  // Shows the burst, flies it to the target and plays the coin-fly ticks for `soundAmount`
  // coins. Credits nothing: the caller pays the coins.
  void Fly(int soundAmount);
  // Where the flight ends, in the burst's parent's local coordinates.
  platform::Vector3 Destination() const;

  std::string CheckFields() const override;
};

}  // namespace skidlane

namespace platform {
template <>
struct EnumNames<skidlane::CoinFlyIn::ResetMode> {
  static std::vector<std::string_view> Get() {
    return {"_None", "_HideReset", "_HideCompleteReset"};
  }
};
}  // namespace platform
