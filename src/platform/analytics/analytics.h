// Analytics events: a name and, optionally, attributes whose values are text, 32-bit integers or
// doubles.
//   AnalyticsSink& analytics = ...;  // owned by the front-end, outlives the game
//   analytics.LogEvent("game_finish", Attributes{{"result", "fail"}, {"part", 0}, {"time", 12.5}});
//   analytics.LogEvent("game_chest_page_show");  // no attributes at all, not an empty map
// LogEvent returns at once and never fails towards the caller.
//
// Desktop: JsonlAnalytics (jsonl_analytics.h) appends one JSON object per line to
// `analytics.jsonl` in the data directory. Tests: RecordingAnalytics (recording_analytics.h).
// DiscardAnalytics keeps nothing, for runs that save nowhere.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

// Write a literal of the intended kind: "text", 3 (std::int32_t), 12.5 (double).
using AttributeValue = std::variant<std::string, std::int32_t, double>;
using Attributes = std::map<std::string, AttributeValue, std::less<>>;

class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;
  // `attributes` is nullopt for an event without attributes.
  virtual void LogEvent(std::string_view name, const std::optional<Attributes>& attributes) = 0;
  void LogEvent(std::string_view name) { LogEvent(name, std::nullopt); }
};

class DiscardAnalytics final : public AnalyticsSink {
 public:
  using AnalyticsSink::LogEvent;
  void LogEvent(std::string_view, const std::optional<Attributes>&) override {}
};

}  // namespace platform
