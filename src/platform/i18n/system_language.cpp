#include "platform/i18n/system_language.h"

#include <array>
#include <cstdlib>
#include <utility>

namespace platform {
namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

// ISO 639 codes (and the old ones some systems still report) to the engine's numbering.
constexpr std::array<std::pair<std::string_view, SystemLanguage>, 47> kLanguages = {{
    {"af", SystemLanguage::kAfrikaans},     {"ar", SystemLanguage::kArabic},
    {"eu", SystemLanguage::kBasque},        {"be", SystemLanguage::kBelarusian},
    {"bg", SystemLanguage::kBulgarian},     {"ca", SystemLanguage::kCatalan},
    {"cs", SystemLanguage::kCzech},         {"da", SystemLanguage::kDanish},
    {"nl", SystemLanguage::kDutch},         {"en", SystemLanguage::kEnglish},
    {"et", SystemLanguage::kEstonian},      {"fo", SystemLanguage::kFaroese},
    {"fi", SystemLanguage::kFinnish},       {"fr", SystemLanguage::kFrench},
    {"de", SystemLanguage::kGerman},        {"el", SystemLanguage::kGreek},
    {"he", SystemLanguage::kHebrew},        {"iw", SystemLanguage::kHebrew},
    {"hu", SystemLanguage::kHungarian},     {"is", SystemLanguage::kIcelandic},
    {"id", SystemLanguage::kIndonesian},    {"in", SystemLanguage::kIndonesian},
    {"it", SystemLanguage::kItalian},       {"ja", SystemLanguage::kJapanese},
    {"ko", SystemLanguage::kKorean},        {"lv", SystemLanguage::kLatvian},
    {"lt", SystemLanguage::kLithuanian},    {"no", SystemLanguage::kNorwegian},
    {"nb", SystemLanguage::kNorwegian},     {"nn", SystemLanguage::kNorwegian},
    {"pl", SystemLanguage::kPolish},        {"pt", SystemLanguage::kPortuguese},
    {"ro", SystemLanguage::kRomanian},      {"ru", SystemLanguage::kRussian},
    {"sh", SystemLanguage::kSerboCroatian}, {"sr", SystemLanguage::kSerboCroatian},
    {"hr", SystemLanguage::kSerboCroatian}, {"bs", SystemLanguage::kSerboCroatian},
    {"sk", SystemLanguage::kSlovak},        {"sl", SystemLanguage::kSlovenian},
    {"es", SystemLanguage::kSpanish},       {"sv", SystemLanguage::kSwedish},
    {"th", SystemLanguage::kThai},          {"tr", SystemLanguage::kTurkish},
    {"uk", SystemLanguage::kUkrainian},     {"vi", SystemLanguage::kVietnamese},
    {"zh", SystemLanguage::kChinese},
}};

SystemLanguage ChineseOf(std::string_view rest) {
  // rest holds the subtags after the language, lower case, each led by '_' or '-'.
  for (std::size_t start = 0; start < rest.size();) {
    const std::size_t end = rest.find_first_of("_-", start + 1);
    const std::string_view tag = rest.substr(
        start + 1, end == std::string_view::npos ? std::string_view::npos : end - start - 1);
    if (tag == "cn" || tag == "sg" || tag == "hans") return SystemLanguage::kChineseSimplified;
    if (tag == "tw" || tag == "hk" || tag == "mo" || tag == "hant")
      return SystemLanguage::kChineseTraditional;
    if (end == std::string_view::npos) break;
    start = end;
  }
  return SystemLanguage::kChinese;
}

}  // namespace

SystemLanguage SystemLanguageOfLocale(std::string_view locale) {
  // Codeset and modifier say nothing about the language: "de_DE.UTF-8@euro" -> "de_DE".
  locale = locale.substr(0, locale.find_first_of(".@"));
  const std::string lower = Lower(locale);
  const std::size_t split = lower.find_first_of("_-");
  const std::string_view language = std::string_view(lower).substr(0, split);
  for (const auto& [code, number] : kLanguages) {
    if (code != language) continue;
    if (number == SystemLanguage::kChinese && split != std::string::npos)
      return ChineseOf(std::string_view(lower).substr(split));
    return number;
  }
  return SystemLanguage::kUnknown;
}

std::string SystemLocaleFromEnvironment(LanguageFilter wanted) {
  std::string locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != '\0') {
      locale = value;
      break;
    }
  }
  // As gettext has it: the LANGUAGE list wins over the locale, except in the C locale.
  const std::string base = locale.substr(0, locale.find_first_of(".@"));
  if (base.empty() || base == "C" || base == "POSIX") return locale;
  const char* list = std::getenv("LANGUAGE");
  for (std::string_view rest = list ? list : ""; !rest.empty();) {
    const std::size_t colon = rest.find(':');
    const std::string_view entry = rest.substr(0, colon);
    const SystemLanguage language = SystemLanguageOfLocale(entry);
    if (language != SystemLanguage::kUnknown && (wanted == nullptr || wanted(language)))
      return std::string(entry);
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return locale;
}

}  // namespace platform
