#include "platform/i18n/translation_table.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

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
  std::FILE* file = std::fopen(path.c_str(), "rbe");
  if (file == nullptr) {
    error = path.string() + ": " + std::strerror(errno);
    return false;
  }
  char buffer[8192];
  std::size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, count);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) error = path.string() + ": read error";
  return !failed;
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
  try {
    return fmt::vformat(found->second, store);
  } catch (const fmt::format_error& error) {
    Log::Warning("translations: cannot format \"" + std::string(key) + "\" (" + locale_ +
                 "): " + error.what());
    return found->second;
  }
}

}  // namespace platform
