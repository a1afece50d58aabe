#include "platform/backends/headless/frame_times.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace platform {
namespace {

constexpr std::string_view kSyntax =
    "expected steady:SECONDS, jitter:MIN-MAX[:SEED] or hitch:press|release[+SECONDS]:SECONDS, "
    "joined by commas";

std::vector<std::string_view> Split(std::string_view text, char at) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t cut = text.find(at);
    parts.push_back(text.substr(0, cut));
    if (cut == std::string_view::npos) return parts;
    text.remove_prefix(cut + 1);
  }
}

std::optional<float> Number(std::string_view text) {
  float value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

Result<float> Length(std::string_view text, std::string_view part) {
  const std::optional<float> value = Number(text);
  if (!value) return Error{fmt::format("'{}' in '{}' is not a number of seconds", text, part)};
  if (*value < FrameTimes::kShortest || *value > FrameTimes::kLongest)
    return Error{fmt::format("a frame of {} s in '{}' is outside {} to {} s", text, part,
                             FrameTimes::kShortest, FrameTimes::kLongest)};
  return *value;
}

}  // namespace

FrameTimes::FrameTimes() : text_("steady:0.0166667"), generator_(1) {}

Result<FrameTimes> FrameTimes::Parse(std::string_view text) {
  FrameTimes times;
  times.text_ = std::string(text);
  bool has_base = false;
  if (text.empty()) return Error{std::string("an empty profile: ") + std::string(kSyntax)};
  for (std::string_view part : Split(text, ',')) {
    const std::vector<std::string_view> fields = Split(part, ':');
    const std::string_view kind = fields.front();
    if (kind == "steady" || kind == "jitter") {
      if (has_base)
        return Error{fmt::format("'{}': only one steady or jitter part is allowed", part)};
      has_base = true;
    }
    if (kind == "steady" && fields.size() == 2) {
      Result<float> seconds = Length(fields[1], part);
      if (!seconds) return Error{seconds.error()};
      times.steady_ = *seconds;
    } else if (kind == "jitter" && (fields.size() == 2 || fields.size() == 3)) {
      const std::vector<std::string_view> range = Split(fields[1], '-');
      if (range.size() != 2)
        return Error{fmt::format("'{}': the jitter range is MIN-MAX, as in 0.01-0.12", part)};
      Result<float> low = Length(range[0], part), high = Length(range[1], part);
      if (!low) return Error{low.error()};
      if (!high) return Error{high.error()};
      if (*high < *low) return Error{fmt::format("'{}': MIN is above MAX", part)};
      times.jitter_ = std::pair(*low, *high);
      if (fields.size() == 3) {
        std::uint32_t seed = 0;
        const std::string_view s = fields[2];
        const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), seed);
        if (error != std::errc() || end != s.data() + s.size())
          return Error{
              fmt::format("'{}': the seed '{}' is not a whole number 0..4294967295", part, s)};
        times.generator_.seed(seed);
      }
    } else if (kind == "hitch" && fields.size() == 3) {
      Hitch hitch;
      std::string_view when = fields[1];
      const std::size_t plus = when.find('+');
      const std::string_view event = when.substr(0, plus);
      if (event == "press")
        hitch.after = Event::kPress;
      else if (event == "release")
        hitch.after = Event::kRelease;
      else
        return Error{fmt::format("'{}': a hitch comes at press or release, not '{}'", part, event)};
      if (plus != std::string_view::npos) {
        const std::optional<float> offset = Number(when.substr(plus + 1));
        if (!offset || *offset < 0 || *offset > 600)
          return Error{
              fmt::format("'{}': the offset after the {} is 0 to 600 seconds", part, event)};
        hitch.offset = *offset;
      }
      Result<float> seconds = Length(fields[2], part);
      if (!seconds) return Error{seconds.error()};
      hitch.seconds = *seconds;
      times.hitches_.push_back(hitch);
      times.due_.emplace_back();
    } else {
      return Error{fmt::format("'{}': {}", part, kSyntax)};
    }
  }
  return times;
}

float FrameTimes::base() {
  if (!jitter_) return steady_;
  // From the generator's raw bits, not a library distribution, so every standard library
  // draws the same frames from the same seed.
  const float unit = static_cast<float>(generator_() >> 8) * (1.0f / 16777216.0f);
  return jitter_->first + (jitter_->second - jitter_->first) * unit;
}

float FrameTimes::Next(double now, bool press, bool release) {
  float seconds = base();
  const float plain = seconds;
  for (std::size_t i = 0; i < hitches_.size(); ++i) {
    const Hitch& hitch = hitches_[i];
    const bool seen = hitch.after == Event::kPress ? press : release;
    if (seen) due_[i] = now + hitch.offset;
    // The frame that holds the due moment is the long one.
    if (due_[i] && *due_[i] < now + plain) {
      seconds = hitch.seconds;
      due_[i].reset();
    }
  }
  return seconds;
}

}  // namespace platform
