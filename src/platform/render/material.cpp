/*
 * Holds the value side of a material and the tweens that animate it. Template JSON passes through
 * Read into the public fields, and its named numbers through SetFloat into the map. The tween
 * helpers hand the engine getter and setter lambdas that work on the live material by reference,
 * all under the target from AsTweenTarget, so killing that one target reaches every tween they
 * made. Copying carries the values across but not that target's identity.
 */
#include "platform/render/material.h"

#include <nlohmann/json.hpp>

#include "platform/core/template.h"

namespace platform {

// alive_ is left out of the list, so its default initialiser makes a fresh token and the copy does
// not share the original's tween target.
Material::Material(const Material& other)
    : color(other.color),
      texture(other.texture),
      tiling(other.tiling),
      emission(other.emission),
      unlit(other.unlit),
      floats_(other.floats_) {}

Material& Material::operator=(const Material& other) {
  if (this == &other) return *this;
  color = other.color;
  texture = other.texture;
  tiling = other.tiling;
  emission = other.emission;
  unlit = other.unlit;
  floats_ = other.floats_;
  return *this;
}

float Material::GetFloat(std::string_view name, float fallback) const {
  // The map's std::less<> comparator lets a string_view be looked up without building a
  // std::string first.
  auto found = floats_.find(name);
  return found == floats_.end() ? fallback : found->second;
}

void Material::SetFloat(std::string_view name, float value) {
  auto found = floats_.find(name);
  if (found == floats_.end())
    floats_.emplace(std::string(name), value);
  else
    found->second = value;
}

bool Material::HasFloat(std::string_view name) const {
  return floats_.find(name) != floats_.end();
}

std::string Material::Read(const nlohmann::json& value, Material& out) {
  if (!value.is_object()) return "expected a material object, got " + detail::DescribeJson(value);
  // Fields are written to `out` as they are met, so an error leaves the earlier ones changed. Keys
  // absent from the object keep whatever `out` already held.
  for (const auto& [key, field] : value.items()) {
    std::string error;
    if (key == "color") {
      error = detail::ReadColor(field, out.color);
    } else if (key == "texture") {
      if (!field.is_string()) return "material field 'texture': expected a string";
      out.texture = field.get<std::string>();
    } else if (key == "tiling") {
      error = detail::ReadFloats(field, &out.tiling[0], 2);
    } else if (key == "emission") {
      error = detail::ReadColor(field, out.emission);
    } else if (key == "unlit") {
      if (!field.is_boolean()) return "material field 'unlit': expected a boolean";
      out.unlit = field.get<bool>();
    } else if (key == "floats") {
      if (!field.is_object()) return "material field 'floats': expected an object of numbers";
      for (const auto& [name, number] : field.items()) {
        float read = 0;
        error = detail::ReadNumber(number, read);
        if (!error.empty()) return "material float '" + name + "': " + error;
        out.SetFloat(name, read);
      }
    } else {
      return "unknown material field '" + key + "'";
    }
    if (!error.empty()) return "material field '" + key + "': " + error;
  }
  return {};
}

TweenHandle TweenMaterialFloat(TweenEngine& tweens, Material& material, std::string name, float end,
                               float duration) {
  // Both lambdas hold their own copy of the name because they outlive this call. A name that was
  // never set reads as 0 through the getter.
  return tweens.To(
      material.AsTweenTarget(), [&material, name] { return material.GetFloat(name); },
      [&material, name](float v) { material.SetFloat(name, v); }, end, duration);
}

TweenHandle TweenMaterialColor(TweenEngine& tweens, Material& material, Color end, float duration) {
  return tweens.To(
      material.AsTweenTarget(), [&material] { return material.color.ToVector(); },
      [&material](Vector4 v) { material.color = Color::FromVector(v); }, end.ToVector(), duration);
}

TweenHandle TweenMaterialAlpha(TweenEngine& tweens, Material& material, float end, float duration) {
  return tweens.To(
      material.AsTweenTarget(), [&material] { return material.color.a; },
      [&material](float v) { material.color.a = v; }, end, duration);
}

}  // namespace platform
