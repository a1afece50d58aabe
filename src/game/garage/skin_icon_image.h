#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/template.h"

namespace skidlane {

// Shows on its Image the icon of the car model that a screen has loaded under `holder`, each
// time it becomes active: every screen that presents a car shows that car's own picture.
class SkinIconImage : public platform::Component {
 public:
  static void Fields(platform::FieldSet<SkinIconImage>& f);

  platform::SceneObject* holder = nullptr;

  // Sets the icon now; false when the holder has no model or its icon cannot be found.
  bool Refresh();

  void OnActivate() override;
  std::string CheckFields() const override;
};

}  // namespace skidlane
