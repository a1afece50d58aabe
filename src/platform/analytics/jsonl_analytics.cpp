#include "platform/analytics/jsonl_analytics.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace platform {
namespace {

using Json = nlohmann::ordered_json;

std::string UtcTime(std::chrono::system_clock::time_point when) {
  const auto since_epoch = when.time_since_epoch();
  const auto seconds = std::chrono::floor<std::chrono::seconds>(since_epoch);
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch - seconds);
  const std::time_t whole = static_cast<std::time_t>(seconds.count());
  std::tm utc{};
  gmtime_r(&whole, &utc);
  char text[40];
  const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  std::snprintf(text + length, sizeof text - length, ".%03dZ", static_cast<int>(millis.count()));
  return text;
}

Json Encode(const AttributeValue& value) {
  Json typed = Json::object();
  if (const auto* text = std::get_if<std::string>(&value)) {
    typed["text"] = *text;
  } else if (const auto* integer = std::get_if<std::int32_t>(&value)) {
    typed["int"] = *integer;
  } else {
    const double number = std::get<double>(value);
    // JSON has no NaN or infinity; nlohmann would write null and lose which one it was.
    if (std::isnan(number)) {
      typed["double"] = "NaN";
    } else if (std::isinf(number)) {
      typed["double"] = number > 0 ? "Infinity" : "-Infinity";
    } else {
      typed["double"] = number;
    }
  }
  return typed;
}

}  // namespace

JsonlAnalytics::JsonlAnalytics(const std::filesystem::path& file, Clock clock)
    : path_(file), clock_(std::move(clock)) {
  if (!clock_) clock_ = [] { return std::chrono::system_clock::now(); };
  // "e": close on exec, so a spawned mail or browser process does not inherit the file.
  file_ = std::fopen(path_.c_str(), "ae");
  if (file_ == nullptr) {
    error_ = "analytics: cannot open " + path_.string() + ": " + std::strerror(errno) +
             "; events are not recorded";
  }
}

JsonlAnalytics::~JsonlAnalytics() {
  if (file_ != nullptr) std::fclose(file_);
}

void JsonlAnalytics::LogEvent(std::string_view name, const std::optional<Attributes>& attributes) {
  if (file_ == nullptr) return;
  Json line = Json::object();
  line["time"] = UtcTime(clock_());
  line["name"] = std::string(name);
  if (attributes) {
    Json encoded = Json::object();
    for (const auto& [key, value] : *attributes) encoded[key] = Encode(value);
    line["attributes"] = std::move(encoded);
  } else {
    line["attributes"] = nullptr;
  }
  std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace);
  text += '\n';
  // The flush hands over the whole line at once; with O_APPEND it lands after any line another
  // process appended meanwhile.
  const bool written =
      std::fwrite(text.data(), 1, text.size(), file_) == text.size() && std::fflush(file_) == 0;
  if (written) {
    write_failure_logged_ = false;
    return;
  }
  if (!write_failure_logged_) {
    write_failure_logged_ = true;
    Log::Error("analytics: cannot write " + path_.string() + ": " + std::strerror(errno));
  }
  std::clearerr(file_);  // a full disk may recover; try again with the next event
}

}  // namespace platform
