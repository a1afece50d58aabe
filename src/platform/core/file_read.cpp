/*
 * Reads a file in 64 KiB pieces into one string and stops with an error as soon as the next piece
 * would pass the limit, so the text never outgrows it.
 */
#include "platform/core/file_read.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace platform {

Result<std::string> ReadFileCapped(const std::filesystem::path& path, std::size_t limit) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rbe"),
                                                       &std::fclose);
  if (!file) return Error{path.string() + ": cannot open: " + std::strerror(errno)};
  std::string text;
  char buffer[65536];
  std::size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
    // Tested before the append; a file of exactly `limit` bytes still passes.
    if (text.size() + count > limit)
      return Error{path.string() + ": larger than " + std::to_string(limit >> 10) +
                   " KiB, the most this file may hold"};
    text.append(buffer, count);
  }
  // fread gives 0 both at the end and on failure; ferror tells them apart.
  if (std::ferror(file.get()) != 0) return Error{path.string() + ": read error"};
  return text;
}

}  // namespace platform
