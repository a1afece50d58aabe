// Reads a whole file, refusing one larger than a limit before it fills memory: a content file, a
// touch script or a font that is huge (or endless, like /dev/zero) gives a clean error.
//   Result<std::string> text = ReadFileCapped(path, kContentFileLimit);
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/core/result.h"

namespace platform {

inline constexpr std::size_t kContentFileLimit = std::size_t{16} << 20;  // templates, tables
inline constexpr std::size_t kScriptFileLimit = std::size_t{1} << 20;    // touch scripts
inline constexpr std::size_t kFontFileLimit = std::size_t{32} << 20;

// The error names the file and the limit; a missing file says "cannot open".
Result<std::string> ReadFileCapped(const std::filesystem::path& path, std::size_t limit);

}  // namespace platform
