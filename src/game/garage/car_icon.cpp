/*
 * Builds a car icon's sprite name and fingerprints the model's JSON file, so that a changed model
 * can be told from the one an icon was drawn from.
 */
#include "game/garage/car_icon.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace skidlane {

std::string CarIcon::SpriteName(std::string_view model) {
  return "sprites/cars/" + std::string(model);
}

platform::Result<std::string> CarIcon::ModelHash(const std::filesystem::path& content,
                                                 std::string_view model) {
  const std::filesystem::path path = content / "Skin" / (std::string(model) + ".json");
  // Binary mode keeps line endings untranslated, so the same file gives the same hash on any
  // platform.
  std::ifstream in(path, std::ios::binary);
  if (!in) return platform::Error{"cannot read " + path.string()};
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::uint64_t hash = 14695981039346656037ull;
  // Unsigned bytes keep values above 127 from being sign-extended into the high bits of the hash.
  for (unsigned char byte : bytes) {
    hash ^= byte;
    hash *= 1099511628211ull;
  }
  // Sixteen digits, padded with leading zeros, plus the terminating null.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return std::string(text);
}

}  // namespace skidlane
