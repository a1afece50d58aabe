#include "platform/core/touch_script.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>
#include <system_error>
#include <utility>

#include "platform/core/file_read.h"

namespace platform {
namespace {

// A frame that starts within this of a step's time counts as at it: frame times are sums of
// 1/60 s steps and never land exactly.
constexpr double kTimeSlack = 1e-6;

bool ReadNumber(std::string_view token, double& out) {
#if defined(__EMSCRIPTEN__)
  // The browser's C++ library has no floating-point from_chars; the classic locale reads the
  // same numbers whatever the page's language. A sign or space in front is refused, as there.
  if (token.empty() || token.front() == '+' || token.front() == ' ') return false;
  std::istringstream in{std::string(token)};
  in.imbue(std::locale::classic());
  in >> std::noskipws >> out;
  return in && in.peek() == std::char_traits<char>::eof() && std::isfinite(out);
#else
  const char* end = token.data() + token.size();
  auto [stop, error] = std::from_chars(token.data(), end, out);
  return error == std::errc() && stop == end && std::isfinite(out);
#endif
}

std::string Format(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

std::vector<std::string_view> Tokens(std::string_view line) {
  std::vector<std::string_view> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    std::size_t end = i;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
    if (end > i) tokens.push_back(line.substr(i, end - i));
    i = end;
  }
  return tokens;
}

constexpr std::pair<std::string_view, Key> kKeyNames[] = {
    {"left", Key::kLeft}, {"right", Key::kRight},       {"up", Key::kUp},
    {"down", Key::kDown}, {"confirm", Key::kConfirm},   {"back", Key::kBack},
    {"next", Key::kNext}, {"previous", Key::kPrevious},
};

bool KeyNamed(std::string_view name, Key& out) {
  for (const auto& [known, key] : kKeyNames)
    if (known == name) {
      out = key;
      return true;
    }
  return false;
}

}  // namespace

Result<TouchScript> TouchScript::Parse(std::string_view text, std::string_view source) {
  TouchScript script;
  bool down = false;
  int line_number = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++line_number;
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
      line = line.substr(0, hash);
    const std::vector<std::string_view> tokens = Tokens(line);
    if (tokens.empty()) continue;

    const auto fail = [&](const std::string& what) {
      return Error{std::string(source) + ":" + std::to_string(line_number) + ": " + what};
    };
    TouchStep step;
    step.line = line_number;
    if (!ReadNumber(tokens[0], step.time) || step.time < 0)
      return fail("expected a time in seconds (0 or more), found '" + std::string(tokens[0]) + "'");
    if (!script.steps_.empty() && step.time < script.steps_.back().time)
      return fail("time " + std::string(tokens[0]) + " is earlier than the step before it (" +
                  Format(script.steps_.back().time) + ")");
    if (tokens.size() < 2)
      return fail(
          "expected an action after the time: press, move, release, key, keydown, keyup or stick");
    const std::string_view action = tokens[1];
    if (action == "key" || action == "keydown" || action == "keyup" || action == "stick") {
      if (tokens.size() != 3)
        return fail(std::string(action) +
                    (action == "stick" ? " needs one value from -1 to 1" : " needs one key name"));
      if (action == "stick") {
        double value = 0;
        if (!ReadNumber(tokens[2], value) || value < -1 || value > 1)
          return fail("stick '" + std::string(tokens[2]) + "' is not a number from -1 to 1");
        step.action = TouchAction::kStick;
        step.axis = static_cast<float>(value);
      } else {
        if (!KeyNamed(tokens[2], step.key))
          return fail("unknown key '" + std::string(tokens[2]) +
                      "'; expected left, right, up, down, confirm, back, next or previous");
        step.action = action == "key"       ? TouchAction::kKey
                      : action == "keydown" ? TouchAction::kKeyDown
                                            : TouchAction::kKeyUp;
      }
      script.steps_.push_back(step);
      continue;
    }
    if (action == "press") {
      step.action = TouchAction::kPress;
    } else if (action == "move") {
      step.action = TouchAction::kMove;
    } else if (action == "release") {
      step.action = TouchAction::kRelease;
    } else {
      return fail("unknown action '" + std::string(action) +
                  "'; expected press, move, release, key, keydown, keyup or stick");
    }
    const bool position_optional = step.action == TouchAction::kRelease;
    if (tokens.size() == 2 && !position_optional)
      return fail(std::string(action) + " needs x and y, fractions of the screen from 0 to 1");
    if (tokens.size() == 3)
      return fail("expected both x and y after " + std::string(action) + ", found one value");
    if (tokens.size() > 4)
      return fail("too much on the line after '" + std::string(tokens[3]) +
                  "'; expected TIME ACTION X Y");
    if (tokens.size() == 4) {
      const char* names[] = {"x", "y"};
      double values[2] = {};
      for (int i = 0; i < 2; ++i) {
        const std::string_view token = tokens[2 + i];
        if (!ReadNumber(token, values[i]))
          return fail(std::string(names[i]) + " '" + std::string(token) + "' is not a number");
        if (values[i] < 0 || values[i] > 1)
          return fail(std::string(names[i]) + " " + std::string(token) +
                      " is off the screen; use a fraction from 0 to 1");
      }
      step.has_position = true;
      step.at = {static_cast<float>(values[0]), static_cast<float>(values[1])};
    }
    if (step.action == TouchAction::kPress && down)
      return fail("press while the finger is already down; release it first");
    if (step.action == TouchAction::kRelease && !down) return fail("release without a press");
    if (step.action == TouchAction::kPress) down = true;
    if (step.action == TouchAction::kRelease) down = false;
    script.steps_.push_back(step);
  }
  if (script.steps_.empty()) return Error{std::string(source) + ": the script has no steps"};
  return script;
}

Result<TouchScript> TouchScript::Load(const std::filesystem::path& file) {
  // Opening a pipe waits for a writer, and a device may never end: only a file will do.
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(file, error);
  if (!error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    return Error{"cannot read the touch script: " + file.string() +
                 " is not a regular file (a pipe, a device or a folder)"};
  Result<std::string> text = ReadFileCapped(file, kScriptFileLimit);
  if (!text) return Error{"cannot read the touch script: " + text.error()};
  return Parse(*text, file.string());
}

Vector2 TouchScript::ToPixels(Vector2 fraction, Vector2 screen_size) {
  return {fraction.x * screen_size.x, (1.0f - fraction.y) * screen_size.y};
}

void TouchScript::Feed(double seconds, Input& input) {
  while (next_ < steps_.size() && steps_[next_].time <= seconds + kTimeSlack) {
    const TouchStep& step = steps_[next_++];
    const Vector2 at =
        step.has_position ? ToPixels(step.at, input.ScreenSize()) : input.PendingPosition();
    switch (step.action) {
      case TouchAction::kPress:
        input.FeedPress(at);
        break;
      case TouchAction::kMove:
        input.FeedMove(at);
        break;
      case TouchAction::kRelease:
        input.FeedRelease(at);
        break;
      case TouchAction::kKey:
        input.FeedKey(step.key, true);
        input.FeedKey(step.key, false);
        break;
      case TouchAction::kKeyDown:
        input.FeedKey(step.key, true);
        break;
      case TouchAction::kKeyUp:
        input.FeedKey(step.key, false);
        break;
      case TouchAction::kStick:
        input.FeedAimAxis(step.axis);
        break;
    }
  }
}

}  // namespace platform
