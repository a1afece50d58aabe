#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/i18n/system_language.h"

namespace platform {
class Services;
}

namespace skidlane {

// Turns the player's language choice, or else the device's system language, into the locale
// code the translation table starts with. The choice is kept in the settings store ("" or
// missing: the system's language).
class LanguageHelper {
 public:
  struct Language {
    std::string_view code;  // the translation table's name under content/i18n/
    std::string_view name;  // in the language itself
  };
  // The languages the game ships, in the order the settings offer them after the system's.
  static const std::vector<Language>& Shipped();
  static bool IsShipped(std::string_view code);
  // The name of a shipped language in itself; the code itself for any other.
  static std::string NameOf(std::string_view code);
  static constexpr const char* kChoiceKey = "Language";
  // The stored choice: a shipped code, or "" for the system's language.
  static std::string Chosen();
  // Stores the choice ("" for the system's) and makes the translation table load it on its next
  // use; an unknown code is refused (false) and changes nothing. Labels already shown keep
  // their text until their screen is built again.
  static bool Choose(std::string_view code);
  // The choice after `code` in the settings' round: system, then each shipped language.
  static std::string NextChoice(std::string_view code);
  // The code the table loads: the choice, else the system language's.
  static std::string GetLocaleCode();
  // The code for the system language of the running game's device.
  static std::string GetLocaleCodeSystemLanguage();
  // The code for one system language; numbers past the table give "en".
  static std::string LocaleCodeOf(platform::SystemLanguage language);
  // Makes the translation table choose its locale through GetLocaleCode.
  static void Install(platform::Services& services);
};

}  // namespace skidlane
