/*
 * Decides which locale code the translation table loads and lets the player change it. Install
 * hands GetLocaleCode to the services as a function, so the code is worked out when asked for: the
 * stored choice first, else the device's language number looked up in the code table. Choose
 * updates the store before it installs the chooser again, so the new choice is already there when
 * the table next asks. Only the player's choice is held to the shipped list; a system language can
 * give a code outside it, such as "ja".
 */
#include "game/services/language_helper.h"

#include <algorithm>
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

const std::vector<LanguageHelper::Language>& LanguageHelper::Shipped() {
  static const std::vector<Language> languages = {
      {"en", "English"},  {"de", "Deutsch"},    {"es", "Español"}, {"fr", "Français"},
      {"it", "Italiano"}, {"nl", "Nederlands"}, {"pl", "Polski"},  {"pt", "Português"},
      {"ru", "Русский"},  {"tr", "Türkçe"}};
  return languages;
}

bool LanguageHelper::IsShipped(std::string_view code) {
  const auto& shipped = Shipped();
  return std::any_of(shipped.begin(), shipped.end(),
                     [&](const Language& l) { return l.code == code; });
}

std::string LanguageHelper::NameOf(std::string_view code) {
  for (const Language& language : Shipped())
    if (language.code == code) return std::string(language.name);
  return std::string(code);
}

// A stored code that is not on the shipped list counts as no choice; the stored value itself is
// left alone.
std::string LanguageHelper::Chosen() {
  const std::string stored = platform::Services::Current().GetStore().GetText(kChoiceKey);
  return IsShipped(stored) ? stored : std::string();
}

bool LanguageHelper::Choose(std::string_view code) {
  if (!code.empty() && !IsShipped(code)) return false;
  platform::Services& services = platform::Services::Current();
  if (code.empty())
    services.GetStore().DeleteKey(kChoiceKey);
  else
    services.GetStore().SetText(kChoiceKey, code);
  Install(services);
  return true;
}

std::string LanguageHelper::NextChoice(std::string_view code) {
  const auto& shipped = Shipped();
  if (code.empty()) return std::string(shipped.front().code);
  // Stops one short of the end so that i + 1 stays in range: "en" gives "de", while the last code,
  // "tr", falls through to "", as does an unknown one.
  for (std::size_t i = 0; i + 1 < shipped.size(); ++i)
    if (shipped[i].code == code) return std::string(shipped[i + 1].code);
  return {};
}

std::string LanguageHelper::GetLocaleCode() {
  const std::string chosen = Chosen();
  return chosen.empty() ? GetLocaleCodeSystemLanguage() : chosen;
}

std::string LanguageHelper::LocaleCodeOf(platform::SystemLanguage language) {
  const int number = static_cast<int>(language);
  // Number 10 gives "en" from the table and 42 gives "rn"; -1 or 43 takes this fallback.
  if (number < 0 || number >= static_cast<int>(kCodes.size())) return "en";
  return std::string(kCodes[number]);
}

std::string LanguageHelper::GetLocaleCodeSystemLanguage() {
  return LocaleCodeOf(platform::Services::Current().GetSystemLanguage());
}

void LanguageHelper::Install(platform::Services& services) {
  services.SetLocaleChooser(&LanguageHelper::GetLocaleCode);
}

}  // namespace skidlane
