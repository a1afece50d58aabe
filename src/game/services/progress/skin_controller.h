#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/template.h"

namespace skidlane {

// Turns car and trail ids into what the screens show. One per game: a later controller removes
// its own object at once.
class SkinController : public platform::Component {
 public:
  static SkinController* Instance();
  static void Fields(platform::FieldSet<SkinController>& f) {
    f.Field("trails", &SkinController::trails);
  }

  void OnCreate() override;

  // The icon of a trail; an id at or past the end gives the last icon, an empty list "".
  std::string GetTrailSpriteById(int id) const;

  // Trail icons by trail id, as sprite resource names; set in the layout.
  std::vector<std::string> trails;
};

}  // namespace skidlane
