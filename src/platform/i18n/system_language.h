// The device's system language, numbered as the engine numbers it (0 to 42), and where it
// comes from on the desktop: the POSIX locale of the environment.
//   std::string locale = SystemLocaleFromEnvironment();   // "de_DE.UTF-8", "" when unset
//   SystemLanguage language = SystemLanguageOfLocale(locale);  // SystemLanguage::kGerman
// A locale whose language is not in the list (or "C", "POSIX", "") is kUnknown.
#pragma once

#include <string>
#include <string_view>

namespace platform {

enum class SystemLanguage : int {
  kAfrikaans = 0,
  kArabic = 1,
  kBasque = 2,
  kBelarusian = 3,
  kBulgarian = 4,
  kCatalan = 5,
  kChinese = 6,
  kCzech = 7,
  kDanish = 8,
  kDutch = 9,
  kEnglish = 10,
  kEstonian = 11,
  kFaroese = 12,
  kFinnish = 13,
  kFrench = 14,
  kGerman = 15,
  kGreek = 16,
  kHebrew = 17,
  kHungarian = 18,
  kIcelandic = 19,
  kIndonesian = 20,
  kItalian = 21,
  kJapanese = 22,
  kKorean = 23,
  kLatvian = 24,
  kLithuanian = 25,
  kNorwegian = 26,
  kPolish = 27,
  kPortuguese = 28,
  kRomanian = 29,
  kRussian = 30,
  kSerboCroatian = 31,
  kSlovak = 32,
  kSlovenian = 33,
  kSpanish = 34,
  kSwedish = 35,
  kThai = 36,
  kTurkish = 37,
  kUkrainian = 38,
  kVietnamese = 39,
  kChineseSimplified = 40,
  kChineseTraditional = 41,
  kUnknown = 42,
};

// Accepts POSIX ("pt_BR.UTF-8@euro") and BCP 47 ("zh-Hant-TW") spellings, any letter case.
// Chinese is simplified for CN/SG/Hans, traditional for TW/HK/MO/Hant, plain kChinese otherwise.
SystemLanguage SystemLanguageOfLocale(std::string_view locale);

// LC_ALL, then LC_MESSAGES, then LANG: the first one set and non-empty; "" when none is. Unless
// that is the C locale, the first language of LANGUAGE ("ja:de") that `wanted` accepts comes
// first, so a game falls through to the next language it ships; without `wanted`, the first
// this list knows.
using LanguageFilter = bool (*)(SystemLanguage);
std::string SystemLocaleFromEnvironment(LanguageFilter wanted = nullptr);

}  // namespace platform
