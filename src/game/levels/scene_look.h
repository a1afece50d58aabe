#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/template.h"

namespace skidlane {

// The look of a level's scene: sky, sunlight and the land around the road. The game scene owns
// one sky, one sun and one backdrop; each level copy repaints them when it is created, so a
// retry or the next level of the same scene changes nothing and a new scene changes them all.
class SceneLook : public platform::Component {
 public:
  static void Fields(platform::FieldSet<SceneLook>& f);

  platform::Color sky_top{0.25f, 0.56f, 0.88f, 1};
  platform::Color sky_horizon{0.75f, 0.9f, 1, 1};
  platform::Color sky_ground{0.85f, 0.93f, 0.97f, 1};
  platform::Color clouds{1, 1, 1, 1};
  float clouds_cover = 0.45f;
  float clouds_height = 0.22f;
  platform::Color sun{1, 0.96f, 0.88f, 1};
  float sun_intensity = 0.72f;
  platform::Color ambient{0.55f, 0.62f, 0.7f, 1};
  platform::Vector3 sun_rotation{52, -35, 0};  // Euler degrees of the sun's object
  platform::Color backdrop{0.53f, 0.75f, 0.42f, 1};

  void OnActivate() override;
  std::string CheckFields() const override;
};

}  // namespace skidlane
