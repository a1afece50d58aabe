// Sunlight: one direction for the whole scene, from its object's rotation (the light travels
// along the object's +z), with a colour, an intensity, the ambient light that fills shadows,
// and a shadow map around what the main camera looks at.
//
//   {"type": "DirectionalLight", "color": "#fff4e0", "intensity": 1.1,
//    "ambient": "#9fb4d0", "shadows": true, "shadow_strength": 0.55, "shadow_distance": 60}
// on an object with "rotation": [50, -30, 0] (pitched 50 degrees down, from the front left).
//
// The renderer uses the first active light; without one the scene is lit by ambient only.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/template.h"

namespace platform {

class DirectionalLight : public Component {
 public:
  static void Fields(FieldSet<DirectionalLight>& f);

  Color color{1, 0.97f, 0.92f, 1};
  float intensity = 1;
  Color ambient{0.55f, 0.6f, 0.7f, 1};  // light on faces turned away and in shadow
  bool shadows = true;
  float shadow_strength = 0.6f;  // 0: no darkening, 1: shadowed faces get ambient only
  float shadow_distance = 60;    // scene units of the square the shadow map covers

  // Unit vector the light travels along, in scene space.
  Vector3 Direction() const;

  void OnActivate() override;
  void OnDeactivate() override;
};

}  // namespace platform
