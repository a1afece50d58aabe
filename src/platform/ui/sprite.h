// Sprites: PNG pictures under content/, named like other resources ("sprites/button_green" is
// content/sprites/button_green.png). A Sprite is a small value (name and pixel size); the
// renderer decodes the file. Lookups are cached per engine.
//
//   Result<Sprite> coin = FindSprite(engine, "sprites/coin");
//   image.SetSprite(*coin);
//   image.SetNativeSize();   // the rectangle takes the picture's size in pixels
//
// In a template a sprite field is its name; a name without a file is a load error.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/core/result.h"
#include "platform/core/template.h"

namespace platform {
class Engine;
}  // namespace platform

namespace platform::ui {

struct Sprite {
  std::string name;  // resource name without ".png"; empty: no sprite
  Vector2 size{0};   // pixels

  explicit operator bool() const { return !name.empty(); }
  bool operator==(const Sprite& other) const { return name == other.name; }
};

// The sprite of a resource name; an error names the file when it is missing or not a PNG.
Result<Sprite> FindSprite(Engine& engine, std::string_view name);

// Width and height from a PNG file's header; an error text when it is not a PNG.
Result<Vector2> ReadPngSize(const std::string& bytes);

}  // namespace platform::ui

namespace platform {

template <>
struct FieldReader<ui::Sprite> {
  static std::string Read(const nlohmann::json& value, ui::Sprite& out,
                          ReferenceResolver& resolver);
};

}  // namespace platform
