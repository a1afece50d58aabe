// Diagnostic log. One line per call, to stderr unless a sink is installed.
// The game switches the log off at start; tests install a sink to read what was written.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class LogLevel { kInfo, kWarning, kError };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view line) { Write(LogLevel::kInfo, line); }
  static void Warning(std::string_view line) { Write(LogLevel::kWarning, line); }
  static void Error(std::string_view line) { Write(LogLevel::kError, line); }
  static void Write(LogLevel level, std::string_view line);

  // Per thread, so games running side by side keep their own logs. Switching the log off
  // silences information and warnings; errors (broken content, lost saves) still get out.
  static void SetEnabled(bool enabled);
  // Whether anything but errors is written now: the switch is on and nothing mutes.
  static bool Enabled();
  // The switch alone, whatever mutes it: what to put back after switching it off.
  static bool SwitchedOn();
  // Nested silencing that leaves the switch alone: information and warnings stay out until
  // every Mute has its Unmute (a scene that must write nothing while another sets the switch).
  static void Mute();
  static void Unmute();
  // Replaces the stderr output; an empty sink restores it.
  static void SetSink(Sink sink);
};

}  // namespace platform
