#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/resources.h"
#include "platform/core/result.h"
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

  // Replaces every child of `parent` by a copy of the equipped car's model, keeping the
  // model's own local pose. Returns the model, or null (logged) when it cannot be built.
  platform::SceneObject* LoadCurrentSkin(platform::SceneObject* parent);
  // The same for a given car id.
  platform::SceneObject* LoadSkinById(platform::SceneObject* parent, int id);

  // The icon of a trail; an id at or past the end gives the last icon, an empty list "".
  std::string GetTrailSpriteById(int id) const;

  // Trail icons by trail id, as sprite resource names; set in the layout.
  std::vector<std::string> trails;

 private:
  platform::SceneObject* placeModel(platform::SceneObject* parent,
                                    const platform::Result<const platform::TemplateNode*>& model);
};

}  // namespace skidlane
