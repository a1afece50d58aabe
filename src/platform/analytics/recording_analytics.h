// Headless analytics: keeps every event as it was given, for tests to read back.
//   RecordingAnalytics analytics;
//   analytics.LogEvent("game_start", Attributes{{"stage", "1"}});
//   EXPECT_EQ(analytics.events().back().name, "game_start");
#pragma once

#include <string>
#include <vector>

#include "platform/analytics/analytics.h"

namespace platform {

struct RecordedEvent {
  std::string name;
  std::optional<Attributes> attributes;  // nullopt when the event was sent without any
};

class RecordingAnalytics final : public AnalyticsSink {
 public:
  using AnalyticsSink::LogEvent;
  void LogEvent(std::string_view name, const std::optional<Attributes>& attributes) override;

  const std::vector<RecordedEvent>& events() const { return events_; }
  void Clear() { events_.clear(); }

 private:
  std::vector<RecordedEvent> events_;
};

}  // namespace platform
