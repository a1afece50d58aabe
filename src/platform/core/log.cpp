#include "platform/core/log.h"

#include <cstdio>

namespace platform {
namespace {
thread_local bool g_enabled = true;
thread_local int g_muted = 0;
thread_local Log::Sink g_sink;
}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
  if ((!g_enabled || g_muted > 0) && level != LogLevel::kError) return;
  if (g_sink) {
    g_sink(level, line);
    return;
  }
  const char* tag = level == LogLevel::kError     ? "error: "
                    : level == LogLevel::kWarning ? "warning: "
                                                  : "";
  std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(line.size()), line.data());
}

void Log::SetEnabled(bool enabled) {
  g_enabled = enabled;
}
bool Log::Enabled() {
  return g_enabled && g_muted == 0;
}
bool Log::SwitchedOn() {
  return g_enabled;
}
void Log::Mute() {
  ++g_muted;
}
void Log::Unmute() {
  if (g_muted > 0) --g_muted;
}
void Log::SetSink(Sink sink) {
  g_sink = std::move(sink);
}

}  // namespace platform
