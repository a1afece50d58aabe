#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/result.h"

namespace skidlane {

// Where a car's icon lives and how it is tied to its model: tools/caricons draws
// sprites/cars/<model>.png from Skin/<model> and records the model's hash beside it in
// sprites/cars/icons.json.
class CarIcon {
 public:
  // "Skin_7" -> "sprites/cars/Skin_7".
  static std::string SpriteName(std::string_view model);
  // A 64-bit FNV-1a hash of content/Skin/<model>.json, in 16 hex digits.
  static platform::Result<std::string> ModelHash(const std::filesystem::path& content,
                                                 std::string_view model);
};

}  // namespace skidlane
