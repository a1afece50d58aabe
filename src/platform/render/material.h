// The look of a surface: a colour, an optional texture and named float properties that the
// renderer's shaders read (the sky's "_CloudsHeight" and "_CloudsRotation").
//
//   MeshRenderer& body = car.AddComponent<MeshRenderer>();
//   body.material.color = {0.9f, 0.2f, 0.1f};
//   body.material.SetFloat("_Glow", 0.5f);
//   TweenMaterialFloat(engine.Tweens(), sky.material, "_CloudsRotation", 90, 20);
//   engine.Tweens().Kill(sky.material.AsTweenTarget());   // every tween on the material
//
// A material is a value owned by the component that holds it. A copy carries the values only:
// it is a tween target of its own, and tweens of a material die with it.
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/core/tween.h"

namespace platform {

class Material {
 public:
  Material() = default;
  Material(const Material& other);
  // Keeps this material's identity as a tween target; takes the other's values.
  Material& operator=(const Material& other);

  Color color;                 // multiplies the texture; alpha below 1 draws see-through
  std::string texture;         // name under content/textures/ without ".png"; empty: none
  Vector2 tiling{1, 1};        // texture repeats per unit of the mesh's own coordinates
  Color emission{0, 0, 0, 1};  // added after lighting, for glowing marks
  bool unlit = false;          // the colour as it is, without light or shadow

  // >> named float properties; an unset name reads as `fallback`
  float GetFloat(std::string_view name, float fallback = 0) const;
  void SetFloat(std::string_view name, float value);
  bool HasFloat(std::string_view name) const;
  const std::map<std::string, float, std::less<>>& Floats() const { return floats_; }

  bool Transparent() const { return color.a < 0.999f; }

  // Tweens of the material are killed and completed through this target.
  TweenTarget AsTweenTarget() const { return TweenTarget(this, alive_); }

  // Reads the template form {"color", "texture", "tiling", "emission", "unlit",
  // "floats": {"_Name": number}}; returns an error text or "".
  static std::string Read(const nlohmann::json& value, Material& out);

 private:
  std::map<std::string, float, std::less<>> floats_;
  std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

// >> tweens of render values; each dies with its material or camera
TweenHandle TweenMaterialFloat(TweenEngine& tweens, Material& material, std::string name, float end,
                               float duration);
TweenHandle TweenMaterialColor(TweenEngine& tweens, Material& material, Color end, float duration);
TweenHandle TweenMaterialAlpha(TweenEngine& tweens, Material& material, float end, float duration);

}  // namespace platform
