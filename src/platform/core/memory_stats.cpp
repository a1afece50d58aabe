/*
 * Fills the memory figures from two sources, /proc/self/status for resident pages and glibc's
 * mallinfo2 for the heap, and can trim free heap pages. A source that is absent leaves its fields
 * at zero.
 */
#include "platform/core/memory_stats.h"

#include <charconv>
#include <fstream>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {
namespace {

// "VmRSS:     61234 kB" -> bytes.
std::size_t StatusKilobytes(const std::string& line) {
  const std::size_t digits = line.find_first_of("0123456789");
  if (digits == std::string::npos) return 0;
  std::size_t kb = 0;
  // Parsing stops at the space before "kB".
  std::from_chars(line.data() + digits, line.data() + line.size(), kb);
  return kb * 1024;
}

}  // namespace

ProcessMemory ReadProcessMemory() {
  ProcessMemory out;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) out.resident = StatusKilobytes(line);
    if (line.rfind("VmHWM:", 0) == 0) out.peak_resident = StatusKilobytes(line);
  }
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
  const struct mallinfo2 info = mallinfo2();
  // Large blocks that malloc maps separately are not in uordblks, so hblkhd adds them.
  out.heap_in_use = info.uordblks + info.hblkhd;
#endif
  return out;
}

void ReturnFreeMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace platform
