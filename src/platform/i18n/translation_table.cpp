#include "platform/i18n/translation_table.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/core/file_read.h"
#include "platform/core/log.h"

namespace platform {
namespace {

// Locale codes become file names: nothing that could leave the i18n folder gets through.
bool IsLocaleCode(std::string_view locale) {
  if (locale.empty() || locale.size() > 32) return false;
  for (const char c : locale) {
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                         (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!allowed) return false;
  }
  return true;
}

bool ReadFile(const std::filesystem::path& path, std::string& text, std::string& error) {
  Result<std::string> read = ReadFileCapped(path, kContentFileLimit);
  if (!read) {
    error = read.error();
    return false;
  }
  text = std::move(*read);
  return true;
}

// A replacement field may not ask for more than this width or precision, nor take them from an
// argument: "{0:>2147483647}" would build a label of 2 GiB.
constexpr int kMaxFieldWidth = 256;

std::string CheckFieldWidths(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '{') continue;
    if (i + 1 < text.size() && text[i + 1] == '{') {
      ++i;
      continue;
    }
    const std::size_t end = text.find('}', i + 1);
    if (end == std::string_view::npos) return {};  // fmt reports the unclosed field
    const std::string_view field = text.substr(i + 1, end - i - 1);
    if (field.find('{') != std::string_view::npos)
      return "a width or precision taken from an argument";
    const std::size_t colon = field.find(':');
    if (colon != std::string_view::npos) {
      long run = -1;
      for (const char c : field.substr(colon + 1)) {
        if (c >= '0' && c <= '9') {
          run = (run < 0 ? 0 : run) * 10 + (c - '0');
          if (run > kMaxFieldWidth)
            return "a width or precision over " + std::to_string(kMaxFieldWidth);
        } else {
          run = -1;
        }
      }
    }
    i = end;
  }
  return {};
}

}  // namespace

std::filesystem::path TranslationTable::FileFor(const std::filesystem::path& content_root,
                                                std::string_view locale) {
  return content_root / "i18n" / (std::string(locale) + ".json");
}

bool TranslationTable::Load(const std::filesystem::path& content_root, std::string_view locale) {
  if (!IsLocaleCode(locale)) {
    error_ = "translations: \"" + std::string(locale) + "\" is not a locale code";
    return false;
  }
  const std::filesystem::path path = FileFor(content_root, locale);
  std::string text;
  std::string error;
  if (!ReadFile(path, text, error)) {
    error_ = "translations: " + error;
    return false;
  }
  return LoadText(text, path, locale);
}

bool TranslationTable::LoadText(std::string_view text, const std::filesystem::path& path,
                                std::string_view locale) {
  nlohmann::json document;
  try {
    document = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& parse_error) {
    error_ = "translations: " + path.string() + " is not valid JSON: " + parse_error.what();
    return false;
  }
  if (!document.is_object()) {
    error_ = "translations: " + path.string() + " holds " + document.type_name() +
             ", expected an object of key to text";
    return false;
  }
  std::map<std::string, std::string, std::less<>> texts;
  for (const auto& [key, value] : document.items()) {
    if (!value.is_string()) {
      error_ = "translations: " + path.string() + ": the value of \"" + key + "\" is " +
               value.type_name() + ", expected text";
      return false;
    }
    texts.emplace(key, value.get<std::string>());
  }
  texts_ = std::move(texts);
  locale_ = std::string(locale);
  error_.clear();
  return true;
}

bool TranslationTable::LoadOrFallback(const std::filesystem::path& content_root,
                                      std::string_view locale, std::string_view fallback) {
  if (Load(content_root, locale)) return true;
  std::string reason = error_;
  if (locale == fallback) return false;
  const bool loaded = Load(content_root, fallback);
  error_ = loaded ? reason : reason + "; fallback: " + error_;
  return loaded;
}

std::vector<std::string> TranslationTable::Keys() const {
  std::vector<std::string> keys;
  for (const auto& entry : texts_) keys.push_back(entry.first);
  return keys;
}

std::optional<std::string> TranslationTable::Lookup(std::string_view key) const {
  const auto found = texts_.find(key);
  if (found == texts_.end()) return std::nullopt;
  return found->second;
}

std::optional<std::string> TranslationTable::Lookup(
    std::string_view key, const std::vector<FormatArgument>& arguments) const {
  const auto found = texts_.find(key);
  if (found == texts_.end()) return std::nullopt;
  if (arguments.empty()) return found->second;
  fmt::dynamic_format_arg_store<fmt::format_context> store;
  for (const FormatArgument& argument : arguments) {
    std::visit([&store](const auto& value) { store.push_back(value); }, argument);
  }
  if (const std::string refused = CheckFieldWidths(found->second); !refused.empty()) {
    Log::Warning("translations: \"" + std::string(key) + "\" (" + locale_ + ") asks for " +
                 refused + "; shown unformatted");
    return found->second;
  }
  try {
    std::string text = fmt::vformat(found->second, store);
    if (text.size() > kMaxFormattedSize) {
      Log::Warning("translations: \"" + std::string(key) + "\" (" + locale_ + ") formats to " +
                   std::to_string(text.size()) + " bytes; shown unformatted");
      return found->second;
    }
    return text;
  } catch (const fmt::format_error& error) {
    Log::Warning("translations: cannot format \"" + std::string(key) + "\" (" + locale_ +
                 "): " + error.what());
    return found->second;
  }
}

}  // namespace platform
