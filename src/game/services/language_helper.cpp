#include "game/services/language_helper.h"

#include <array>
#include <string_view>

#include "platform/services/services.h"

namespace skidlane {
namespace {

// Indexed by the engine's language number. Some codes are the old ISO ones ("iw", "in") or
// not ISO at all ("by", "rn"); the locale files are named after these codes.
constexpr std::array<std::string_view, 43> kCodes = {
    "af", "ar", "eu", "by", "bg", "ca", "zh-cn", "cs",    "da",    "nl", "en",
    "et", "fo", "fi", "fr", "de", "el", "iw",    "hu",    "is",    "in", "it",
    "ja", "ko", "lv", "lt", "no", "pl", "pt",    "ro",    "ru",    "sh", "sk",
    "sl", "es", "sv", "th", "tr", "uk", "vi",    "zh-cn", "zh-tw", "rn"};

}  // namespace

std::string LanguageHelper::LocaleCodeOf(platform::SystemLanguage language) {
  const int number = static_cast<int>(language);
  if (number < 0 || number >= static_cast<int>(kCodes.size())) return "en";
  return std::string(kCodes[number]);
}

std::string LanguageHelper::GetLocaleCodeSystemLanguage() {
  return LocaleCodeOf(platform::Services::Current().GetSystemLanguage());
}

void LanguageHelper::Install(platform::Services& services) {
  services.SetLocaleChooser(&LanguageHelper::GetLocaleCodeSystemLanguage);
}

}  // namespace skidlane
