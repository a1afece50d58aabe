// The translation table with its formatting: any bytes as a locale file, loaded and, when it
// loads, every text looked up plain and formatted with each kind of argument.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"
#include "platform/i18n/translation_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    platform::Log::SetSink([](platform::LogLevel, std::string_view) {});
    return true;
  }();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  platform::TranslationTable table;
  if (!table.LoadText(text, "fuzz.json", "fz")) return 0;
  const std::vector<platform::FormatArgument> arguments = {std::string(" 12"), 7, 2.5};
  for (const std::string& key : table.Keys()) {
    (void)table.Lookup(key);
    std::optional<std::string> formatted = table.Lookup(key, arguments);
    if (formatted && formatted->size() > platform::TranslationTable::kMaxFormattedSize &&
        *formatted != *table.Lookup(key))
      __builtin_trap();  // the cap let a longer text through
  }
  return 0;
}
