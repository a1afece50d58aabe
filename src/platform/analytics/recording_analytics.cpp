/*
 * Copies each event's name and attributes into a list, in the order logged.
 */
#include "platform/analytics/recording_analytics.h"

namespace platform {

void RecordingAnalytics::LogEvent(std::string_view name,
                                  const std::optional<Attributes>& attributes) {
  events_.push_back({std::string(name), attributes});
}

}  // namespace platform
