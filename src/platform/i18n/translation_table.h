// Translation table: the text of a key in the current locale, read from
// `<content root>/i18n/<locale>.json` (one JSON object mapping each key to its text).
//   TranslationTable table;
//   if (!table.LoadOrFallback(content_root, "de")) Log::Error(table.error());
//   std::optional<std::string> caption = table.Lookup("level{0}", {" 1"});  // "Level 1"
//   std::optional<std::string> praise = table.Lookup("COOL!");             // nullopt if missing
// Texts use {fmt} placeholders "{0}", "{1}", ...; with no arguments a text is returned as
// written. A text whose placeholders do not fit the arguments is returned unformatted, and the
// mismatch is logged. Loading never throws: a missing file, bad JSON or a value that is not text
// fails the load with a message naming the file, and the table keeps what it had before.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

using FormatArgument = std::variant<std::string, int, double>;

class TranslationTable {
 public:
  // A formatted text longer than this, or one whose fields ask for a width or precision over
  // 256, is shown unformatted (and logged).
  static constexpr std::size_t kMaxFormattedSize = 4096;

  // `locale` is a code such as "en" or "zh-cn" (letters, digits, '-' and '_').
  bool Load(const std::filesystem::path& content_root, std::string_view locale);
  // The same from a file's text already read; `path` names it in errors.
  bool LoadText(std::string_view text, const std::filesystem::path& path, std::string_view locale);
  // Loads `locale`, or `fallback` when `locale` cannot be loaded; false only when both fail.
  // error() keeps the reason `locale` was not used.
  bool LoadOrFallback(const std::filesystem::path& content_root, std::string_view locale,
                      std::string_view fallback = "en");

  std::optional<std::string> Lookup(std::string_view key) const;
  // Every key of the loaded table, in byte order.
  std::vector<std::string> Keys() const;
  std::optional<std::string> Lookup(std::string_view key,
                                    const std::vector<FormatArgument>& arguments) const;
  bool Contains(std::string_view key) const { return texts_.find(key) != texts_.end(); }

  // The locale of the loaded texts; empty before the first successful load.
  const std::string& locale() const { return locale_; }
  // Why the last load failed; empty after a successful Load. After LoadOrFallback fell back,
  // why the requested locale was not used.
  const std::string& error() const { return error_; }
  std::size_t size() const { return texts_.size(); }

  static std::filesystem::path FileFor(const std::filesystem::path& content_root,
                                       std::string_view locale);

 private:
  std::map<std::string, std::string, std::less<>> texts_;
  std::string locale_;
  std::string error_;
};

}  // namespace platform
