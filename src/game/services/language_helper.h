#pragma once

#include <string>

#include "platform/i18n/system_language.h"

namespace platform {
class Services;
}

namespace skidlane {

// Turns the device's system language into the locale code the translation table starts with.
class LanguageHelper {
 public:
  // The code for the system language of the running game's device.
  static std::string GetLocaleCodeSystemLanguage();
  // The code for one system language; numbers past the table give "en".
  static std::string LocaleCodeOf(platform::SystemLanguage language);
  // Makes the translation table choose its locale through GetLocaleCodeSystemLanguage.
  static void Install(platform::Services& services);
};

}  // namespace skidlane
