// The backdrop behind every camera: a gradient from the ground colour below the horizon to the
// top colour overhead, with a band of clouds. The material's floats steer the clouds:
//   "_CloudsHeight"    elevation of the band, as the sine of its angle above the horizon
//   "_CloudsRotation"  turn of the clouds about the vertical axis, degrees
//   "_CloudsCover"     0 clear .. 1 overcast
// and its colour tints them.
//
//   {"type": "Sky", "top_color": "#3f8fe0", "horizon_color": "#bfe6ff", "ground_color": "#d8ecf7",
//    "material": {"color": "#ffffff", "floats": {"_CloudsHeight": 0.2, "_CloudsRotation": 0}}}
//
//   Sky* sky = engine.FindComponent<Sky>();
//   sky->material.SetFloat("_CloudsHeight", engine.GetRandom().Range(0.15f, 0.3f));
//   engine.Tweens().Kill(sky->material.AsTweenTarget());
//
// The renderer draws the first active sky; cameras with draw_sky off clear to their colour.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/template.h"
#include "platform/render/material.h"

namespace platform {

class Sky : public Component {
 public:
  static constexpr const char* kCloudsHeight = "_CloudsHeight";
  static constexpr const char* kCloudsRotation = "_CloudsRotation";
  static constexpr const char* kCloudsCover = "_CloudsCover";

  static void Fields(FieldSet<Sky>& f);
  Sky();

  Material material;
  Color top_color{0.24f, 0.55f, 0.9f, 1};
  Color horizon_color{0.75f, 0.9f, 1, 1};
  Color ground_color{0.85f, 0.92f, 0.97f, 1};

  void OnActivate() override;
  void OnDeactivate() override;
};

}  // namespace platform
