// Desktop analytics: appends one JSON object per event to a file, flushed line by line, so a
// person (or a script) can read what the game reported.
//   JsonlAnalytics analytics(data_dir / JsonlAnalytics::kFileName);
//   if (!analytics.is_open()) std::fprintf(stderr, "%s\n", analytics.error().c_str());  // once
//   analytics.LogEvent("level_start", Attributes{{"level", 3}});
// writes
//   {"time":"2026-12-23T14:00:00.000Z","name":"level_start","attributes":{"level":{"int":3}}}
// Each attribute value is an object with one member naming its kind: {"text":"fail"},
// {"int":3} (32-bit) or {"double":12.5}; a double that is not finite is written as the text
// "NaN", "Infinity" or "-Infinity" inside {"double":...}. An event without attributes has
// "attributes":null (an empty map is {}). "time" is UTC with milliseconds. Text that is not
// valid UTF-8 is written with U+FFFD in place of the bad bytes. A file that cannot be opened or
// written drops the events; the first failure is logged.
#pragma once

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/analytics/analytics.h"

namespace platform {

class JsonlAnalytics final : public AnalyticsSink {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  // Opens `file` for appending, creating it when missing. Without a clock: the system clock.
  explicit JsonlAnalytics(const std::filesystem::path& file, Clock clock = {});
  ~JsonlAnalytics() override;
  JsonlAnalytics(const JsonlAnalytics&) = delete;
  JsonlAnalytics& operator=(const JsonlAnalytics&) = delete;

  using AnalyticsSink::LogEvent;
  void LogEvent(std::string_view name, const std::optional<Attributes>& attributes) override;

  bool is_open() const { return file_ != nullptr; }
  // Why the file could not be opened; empty when it is open.
  const std::string& error() const { return error_; }

 private:
  std::filesystem::path path_;
  Clock clock_;
  std::FILE* file_ = nullptr;
  std::string error_;
  bool write_failure_logged_ = false;
};

}  // namespace platform
