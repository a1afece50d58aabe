/*
 * Turns JSON into surface values and combines the values of two touching surfaces. Inline material
 * objects and the component's template fields go through one key reader, so both accept the same
 * names and value forms. That reader checks no ranges: the inline path does so after its last key,
 * the component through CheckFields.
 */
#include "platform/physics/physics_material.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace platform {
namespace {

// One key of a material object; shared by the inline form and the component's fields.
std::string ReadKey(std::string_view key, const nlohmann::json& value, SurfaceMaterial& out,
                    bool& known) {
  known = true;
  if (key == "dynamic_friction") return detail::ReadNumber(value, out.dynamic_friction);
  if (key == "static_friction") return detail::ReadNumber(value, out.static_friction);
  if (key == "bounciness") return detail::ReadNumber(value, out.bounciness);
  const auto names = EnumNames<MaterialCombine>::Get();
  int index = 0;
  std::string error;
  if (key == "friction_combine") {
    error = detail::ReadEnum(value, index, names);
    // The index is cast straight to the enum, so the name list must keep the enumerators' order;
    // on an error the old rule stays.
    if (error.empty()) out.friction_combine = static_cast<MaterialCombine>(index);
    return error;
  }
  if (key == "bounce_combine") {
    error = detail::ReadEnum(value, index, names);
    if (error.empty()) out.bounce_combine = static_cast<MaterialCombine>(index);
    return error;
  }
  known = false;
  return {};
}

// Must match the names ReadKey handles, since the component's fields are registered from this
// list.
constexpr const char* kKeys[] = {"dynamic_friction", "static_friction", "bounciness",
                                 "friction_combine", "bounce_combine"};

}  // namespace

float CombineSurfaceValues(float a, MaterialCombine rule_a, float b, MaterialCombine rule_b) {
  // Enumerator order is the rank: friction 0 with minimum against 0.6 with average picks minimum
  // and gives 0, not 0.3.
  switch (std::max(rule_a, rule_b)) {
    case MaterialCombine::kAverage:
      return (a + b) * 0.5f;
    case MaterialCombine::kMinimum:
      return std::min(a, b);
    case MaterialCombine::kMultiply:
      return a * b;
    case MaterialCombine::kMaximum:
      return std::max(a, b);
  }
  return (a + b) * 0.5f;
}

std::string ReadSurfaceMaterial(const nlohmann::json& value, SurfaceMaterial& out) {
  if (!value.is_object())
    return "expected a material object {\"dynamic_friction\": ..., ...}, got " +
           detail::DescribeJson(value);
  // Keys are written to `out` as they are read, so after an error it may hold some new values.
  for (const auto& [key, item] : value.items()) {
    bool known = false;
    std::string error = ReadKey(key, item, out, known);
    if (!known) return "unknown material key '" + key + "'";
    if (!error.empty()) return "material key '" + key + "': " + error;
  }
  return CheckSurfaceMaterial(out);
}

std::string CheckSurfaceMaterial(const SurfaceMaterial& m) {
  if (m.dynamic_friction < 0) return "dynamic_friction must not be negative";
  if (m.static_friction < 0) return "static_friction must not be negative";
  if (m.bounciness < 0 || m.bounciness > 1) return "bounciness must lie within 0..1";
  return {};
}

void PhysicsMaterial::Fields(FieldSet<PhysicsMaterial>& f) {
  for (const char* key : kKeys) {
    // Captures the pointer by value; it points at a string literal, so it outlives this loop.
    f.Custom(key, [key](PhysicsMaterial& material, const nlohmann::json& value) {
      bool known = false;
      return ReadKey(key, value, material.surface_, known);
    });
  }
}

SKIDLANE_COMPONENT(PhysicsMaterial);

}  // namespace platform
