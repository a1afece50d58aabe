/*
 * Turns a resource name into a sprite by reading just the first 24 bytes of its PNG; no pixels are
 * decoded here. Template fields enter through the reader at the end, which passes names to
 * FindSprite. That answers from the engine's cache, or opens the file and lets ReadPngSize check
 * the header. Failures travel back as text and are not cached, so a later call tries the file
 * again.
 */
#include "platform/ui/sprite.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/resources.h"

namespace platform::ui {
namespace {

struct SpriteCache {
  std::map<std::string, Sprite, std::less<>> sprites;
};

// Most significant byte first: 00 00 02 58 gives 2 * 256 + 88 = 600. The cast keeps bytes from
// 0x80 up from being sign-extended over the higher bits. The caller makes sure that four bytes
// exist from `at`.
std::uint32_t BigEndian32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i)
    value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

}  // namespace

Result<Vector2> ReadPngSize(const std::string& bytes) {
  static const char kSignature[] = "\x89PNG\r\n\x1a\n";
  // Signature (8), chunk length (4), "IHDR" (4), width (4), height (4).
  if (bytes.size() < 24 || bytes.compare(0, 8, kSignature, 8) != 0 ||
      bytes.compare(12, 4, "IHDR") != 0)
    return Error{"not a PNG file"};
  const std::uint32_t width = BigEndian32(bytes, 16);
  const std::uint32_t height = BigEndian32(bytes, 20);
  // 16384 itself still passes, and a float holds every size up to it exactly.
  if (width == 0 || height == 0 || width > 16384 || height > 16384)
    return Error{"PNG size out of range"};
  return Vector2(static_cast<float>(width), static_cast<float>(height));
}

Result<Sprite> FindSprite(Engine& engine, std::string_view name) {
  SpriteCache& cache = engine.State<SpriteCache>();
  if (auto found = cache.sprites.find(name); found != cache.sprites.end()) return found->second;
  Result<std::filesystem::path> path = engine.GetResources().PathOf(name, ".png");
  if (!path) return Error{path.error()};
  std::ifstream file(*path, std::ios::binary);
  if (!file) return Error{"sprite '" + std::string(name) + "' not found at " + path->string()};
  std::string header(24, '\0');
  file.read(header.data(), static_cast<std::streamsize>(header.size()));
  // A file shorter than 24 bytes is cut to what was read, so ReadPngSize rejects it by length.
  header.resize(static_cast<std::size_t>(file.gcount()));
  Result<Vector2> size = ReadPngSize(header);
  if (!size)
    return Error{"sprite '" + std::string(name) + "' at " + path->string() + ": " + size.error()};
  Sprite sprite{std::string(name), *size};
  cache.sprites.emplace(sprite.name, sprite);
  return sprite;
}

}  // namespace platform::ui

namespace platform {

std::string FieldReader<ui::Sprite>::Read(const nlohmann::json& value, ui::Sprite& out,
                                          ReferenceResolver&) {
  // Null and the empty name both clear the sprite and succeed without a lookup.
  if (value.is_null()) {
    out = {};
    return {};
  }
  if (!value.is_string()) return "expected a sprite name, got " + detail::DescribeJson(value);
  const std::string name = value.get<std::string>();
  if (name.empty()) {
    out = {};
    return {};
  }
  Result<ui::Sprite> sprite = ui::FindSprite(Engine::Current(), name);
  if (!sprite) return sprite.error();
  out = *sprite;
  return {};
}

}  // namespace platform
