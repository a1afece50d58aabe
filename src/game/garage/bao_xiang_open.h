#pragma once

#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/template.h"

namespace skidlane {

// One chest of the chest room ("bao xiang": treasure chest): it shakes, throws its lid off and
// shrinks away when opened.
class BaoXiangOpen : public platform::Component {
 public:
  static void Fields(platform::FieldSet<BaoXiangOpen>& f);

  platform::SceneObject* wholeTrans = nullptr;  // the whole chest
  platform::SceneObject* head = nullptr;        // the lid, a child of the whole chest
  float wholeTransScale = 1;                    // the chest's rest scale

  void Init();
  // `callback` runs once the chest has shrunk away (1.3 s after the call).
  void Open(std::function<void()> callback);
  void RotateSkin();

  std::string CheckFields() const override;
};

}  // namespace skidlane
