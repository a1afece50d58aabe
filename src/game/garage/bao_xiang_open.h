#pragma once

#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/template.h"

namespace skidlane {

// One chest of the chest room ("bao xiang": treasure chest): it shakes, its lid swings open on
// its hinge and light pours out of it; then the room puts the prize in its place.
class BaoXiangOpen : public platform::Component {
 public:
  static void Fields(platform::FieldSet<BaoXiangOpen>& f);

  platform::SceneObject* wholeTrans = nullptr;  // the whole chest
  platform::SceneObject* head = nullptr;        // the lid, a child of the whole chest
  float wholeTransScale = 1;                    // the chest's rest scale
  // Optional: the light inside the chest, hidden while it is shut and swelling out of it as
  // the lid opens.
  platform::SceneObject* glow = nullptr;

  void Init();
  // `callback` runs once the chest stands open (1.3 s after the call): 0.8 s of shaking, then
  // 0.5 s in which the lid swings open, the chest bounces and the light swells.
  void Open(std::function<void()> callback);
  void RotateSkin();

  std::string CheckFields() const override;
};

}  // namespace skidlane
