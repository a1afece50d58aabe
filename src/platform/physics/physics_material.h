// How a collider's surface grips and bounces (SurfaceMaterial), and the PhysicsMaterial
// component that names one surface in a template so several colliders, bodies or a car's list of
// surfaces can share it.
//
//   collider.SetMaterial(SurfaceMaterial{.dynamic_friction = 0, .static_friction = 0});
//   collider.SetMaterial(*ice);  // copies the values of a PhysicsMaterial component
//
// Template forms, on a BoxCollider or a Rigidbody (a body's material replaces its colliders'):
//   "material": {"dynamic_friction": 0, "static_friction": 0, "bounciness": 0.5,
//                "friction_combine": "minimum", "bounce_combine": "maximum"}
//   "material_from": "Materials/Ice"   (an object of the same template carrying a PhysicsMaterial;
//                                       its values are copied when the collider or body is created)
// and the component itself: {"type": "PhysicsMaterial", "dynamic_friction": 0.1, ...}.
// Keys left out keep their defaults. Values are copied, never shared: changing a PhysicsMaterial
// later does not change colliders that copied it.
//
// Two touching surfaces combine with the rule of higher rank:
// average < minimum < multiply < maximum (an icy "minimum" floor wins over an "average" tyre).
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/template.h"

namespace platform {

enum class MaterialCombine { kAverage, kMinimum, kMultiply, kMaximum };

template <>
struct EnumNames<MaterialCombine> {
  static std::vector<std::string_view> Get() {
    return {"average", "minimum", "multiply", "maximum"};
  }
};

struct SurfaceMaterial {
  float dynamic_friction = 0.6f;  // while sliding; 0 slides like ice
  float static_friction = 0.6f;   // while (nearly) at rest against the other surface
  float bounciness = 0;           // 0..1: share of the approach speed kept after a hit
  MaterialCombine friction_combine = MaterialCombine::kAverage;
  MaterialCombine bounce_combine = MaterialCombine::kAverage;
  bool operator==(const SurfaceMaterial&) const = default;
};

// The combined value for two surfaces, with the rule of higher rank.
float CombineSurfaceValues(float a, MaterialCombine rule_a, float b, MaterialCombine rule_b);

// Reads an inline material object into `out` (keys left out keep their value). "" or an error.
std::string ReadSurfaceMaterial(const nlohmann::json& value, SurfaceMaterial& out);
// "" when the values are usable: frictions not negative, bounciness within 0..1.
std::string CheckSurfaceMaterial(const SurfaceMaterial& material);

class PhysicsMaterial : public Component {
 public:
  // Fields: dynamic_friction, static_friction, bounciness, friction_combine, bounce_combine.
  static void Fields(FieldSet<PhysicsMaterial>& f);
  std::string CheckFields() const override { return CheckSurfaceMaterial(surface_); }

  const SurfaceMaterial& Surface() const { return surface_; }
  void SetSurface(const SurfaceMaterial& surface) { surface_ = surface; }

 private:
  SurfaceMaterial surface_;
};

}  // namespace platform
