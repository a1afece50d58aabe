// What the process holds in memory, for the autoplay's per-level figures and `--stats`.
//
//   const ProcessMemory now = ReadProcessMemory();
//   std::printf("rss %.1f MB\n", now.resident / 1e6);
#pragma once

#include <cstddef>

namespace platform {

struct ProcessMemory {
  std::size_t resident = 0;       // pages in memory now (VmRSS)
  std::size_t peak_resident = 0;  // the most ever held (VmHWM)
  std::size_t heap_in_use = 0;    // bytes malloc has handed out and not had back, every arena
};

// Zeros where the system cannot tell (no /proc, or an allocator without the figures).
ProcessMemory ReadProcessMemory();

// Gives the pages malloc holds free back to the system, in every arena (a thread that built and
// dropped a whole engine leaves them behind). Nothing where the allocator cannot.
void ReturnFreeMemory();

}  // namespace platform
