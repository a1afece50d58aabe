#pragma once

#include "platform/core/component.h"
#include "platform/core/template.h"

namespace skidlane {

class PlayerManager;

// In a two-car part, marks the car that takes the next shot while the other waits beside it:
// its children (a ring on the road, an arrow above the roof) show then, the arrow bobbing,
// and hide once the car is shot off or is the only car left.
class NextCarMark : public platform::Component {
 public:
  static void Fields(platform::FieldSet<NextCarMark>& f);

  PlayerManager* thisPlayer = nullptr;
  platform::SceneObject* arrow = nullptr;  // bobs while shown

  bool Shown() const { return shown_; }

  void OnActivate() override;
  void OnFrame() override;
  std::string CheckFields() const override;

 private:
  void show(bool on);
  bool shown_ = false;
  float arrowY_ = 0;
};

}  // namespace skidlane
