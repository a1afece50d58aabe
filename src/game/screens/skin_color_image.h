#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/template.h"

namespace skidlane {

// Tints the Image on its object with the body colour of the car model under `holder` each time
// it becomes active, so a flat car picture shows the car that a screen has just loaded.
class SkinColorImage : public platform::Component {
 public:
  static void Fields(platform::FieldSet<SkinColorImage>& f);

  platform::SceneObject* holder = nullptr;

  // Sets the colour now (keeps the Image's alpha); false when the holder has no model.
  bool Refresh();

  void OnActivate() override;
  std::string CheckFields() const override;
};

}  // namespace skidlane
