#include "platform/services/services.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/backends/headless/headless.h"

namespace platform {
namespace {

TEST(SystemLanguageOfLocale, PosixAndBcp47Spellings) {
  const std::vector<std::pair<std::string, SystemLanguage>> cases = {
      {"de_DE.UTF-8", SystemLanguage::kGerman},
      {"de", SystemLanguage::kGerman},
      {"DE-at", SystemLanguage::kGerman},
      {"en_US.UTF-8@euro", SystemLanguage::kEnglish},
      {"he_IL", SystemLanguage::kHebrew},
      {"iw_IL", SystemLanguage::kHebrew},
      {"id_ID", SystemLanguage::kIndonesian},
      {"be_BY.UTF-8", SystemLanguage::kBelarusian},
      {"nb_NO", SystemLanguage::kNorwegian},
      {"sr_RS@latin", SystemLanguage::kSerboCroatian},
      {"pt_BR", SystemLanguage::kPortuguese},
      {"zh_CN.UTF-8", SystemLanguage::kChineseSimplified},
      {"zh-Hans-HK", SystemLanguage::kChineseSimplified},
      {"zh_TW", SystemLanguage::kChineseTraditional},
      {"zh-Hant", SystemLanguage::kChineseTraditional},
      {"zh_HK.Big5", SystemLanguage::kChineseTraditional},
      {"zh", SystemLanguage::kChinese},
      {"vi_VN", SystemLanguage::kVietnamese},
      {"af_ZA", SystemLanguage::kAfrikaans},
      {"C", SystemLanguage::kUnknown},
      {"C.UTF-8", SystemLanguage::kUnknown},
      {"POSIX", SystemLanguage::kUnknown},
      {"", SystemLanguage::kUnknown},
      {"xx_YY", SystemLanguage::kUnknown},
      {"_", SystemLanguage::kUnknown},
  };
  for (const auto& [locale, language] : cases)
    EXPECT_EQ(SystemLanguageOfLocale(locale), language) << '"' << locale << '"';
}

TEST(SystemLocaleFromEnvironment, LanguageThenLcAllThenLcMessagesThenLang) {
  const auto saved = [](const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  };
  const std::vector<const char*> names = {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};
  std::vector<std::optional<std::string>> before;
  for (const char* name : names) before.push_back(saved(name));
  unsetenv("LANGUAGE");

  setenv("LANG", "fr_FR.UTF-8", 1);
  setenv("LC_MESSAGES", "", 1);
  unsetenv("LC_ALL");
  EXPECT_EQ(SystemLocaleFromEnvironment(), "fr_FR.UTF-8");
  setenv("LC_MESSAGES", "de_DE", 1);
  EXPECT_EQ(SystemLocaleFromEnvironment(), "de_DE");
  setenv("LC_ALL", "es_ES", 1);
  EXPECT_EQ(SystemLocaleFromEnvironment(), "es_ES");
  for (const char* name : names) unsetenv(name);
  EXPECT_EQ(SystemLocaleFromEnvironment(), "");

  // LANGUAGE, a list by preference, comes before the locale unless that is C.
  struct Case {
    const char* lang;
    const char* language;
    const char* expected;
  };
  const Case cases[] = {
      {"en_GB.UTF-8", "de_DE:fr", "de_DE"},
      {"en_GB.UTF-8", "xx:fr", "fr"},         // an unknown language is skipped
      {"en_GB.UTF-8", "xx:", "en_GB.UTF-8"},  // none known: the locale
      {"en_GB.UTF-8", "", "en_GB.UTF-8"},
      {"C", "de", "C"},  // the C locale ignores LANGUAGE
      {"POSIX", "de", "POSIX"},
      {"C.UTF-8", "de", "C.UTF-8"},
      {"", "de", ""},  // no locale is the C locale
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lang) + " / " + c.language);
    setenv("LANG", c.lang, 1);
    setenv("LANGUAGE", c.language, 1);
    EXPECT_EQ(SystemLocaleFromEnvironment(), c.expected);
  }
  // A game that ships German but not Japanese takes German from "ja:de", not the locale.
  const LanguageFilter german_only = [](SystemLanguage l) { return l == SystemLanguage::kGerman; };
  setenv("LANG", "en_GB.UTF-8", 1);
  setenv("LANGUAGE", "ja:de", 1);
  EXPECT_EQ(SystemLocaleFromEnvironment(), "ja");
  EXPECT_EQ(SystemLocaleFromEnvironment(german_only), "de");
  setenv("LANGUAGE", "ja", 1);
  EXPECT_EQ(SystemLocaleFromEnvironment(german_only), "en_GB.UTF-8");
  for (const char* name : names) unsetenv(name);

  for (std::size_t i = 0; i < names.size(); ++i)
    if (before[i]) setenv(names[i], before[i]->c_str(), 1);
}

TEST(Services, HeadlessDefaultsRecordOnTheRealtimeClock) {
  Engine engine;
  HeadlessRunner run(engine, 0.25f);
  Services& services = Services::Of(engine);
  EXPECT_EQ(&Services::Current(), &services);
  EXPECT_FALSE(services.GetStore().persistent());
  run.Frames(2);
  services.GetAudio().Play("coin_get");
  services.GetHaptics().MediumImpact();
  services.GetAnalytics().LogEvent("game_chest_page_show");
  EXPECT_EQ(services.AudioRecorder()->PlayTimes("coin_get"), std::vector<double>{0.5});
  EXPECT_EQ(services.HapticsRecorder()->pulse_times(), std::vector<double>{0.5});
  ASSERT_EQ(services.AnalyticsRecorder()->events().size(), 1u);
  EXPECT_EQ(services.SystemLocale(), "");

  Engine other;  // every game has its own
  EXPECT_NE(&Services::Of(other), &services);
  EXPECT_TRUE(Services::Of(other).AudioRecorder()->requests().empty());
}

class CountingAudio final : public AudioDevice {
 public:
  explicit CountingAudio(int& plays) : plays_(plays) {}
  void Play(std::string_view) override { ++plays_; }
  void StopAll(std::string_view) override {}

 private:
  int& plays_;
};

TEST(Services, InstalledDevicesReplaceTheRecorders) {
  Engine engine;
  Services& services = Services::Of(engine);
  int plays = 0;
  services.SetAudio(std::make_unique<CountingAudio>(plays));
  EXPECT_EQ(services.AudioRecorder(), nullptr);
  services.GetAudio().Play("Drift");
  EXPECT_EQ(plays, 1);
  services.SetAudio(nullptr);  // keeps what is installed
  services.GetAudio().Play("Drift");
  EXPECT_EQ(plays, 2);

  auto store = OpenMemoryStore();
  SettingsStore* raw = store.get();
  services.SetStore(std::move(store));
  EXPECT_EQ(&services.GetStore(), raw);
  services.SetAnalytics(std::make_unique<RecordingAnalytics>());
  EXPECT_NE(services.AnalyticsRecorder(), nullptr);
}

TEST(Services, TranslationsSetUpOnFirstUseAndAgainForANewChooser) {
  Engine engine;
  Services& services = Services::Of(engine);
  EXPECT_EQ(services.GetTranslations().locale(), "en");  // no chooser yet
  int asked = 0;
  services.SetLocaleChooser([&] {
    ++asked;
    return std::string("fr");
  });
  EXPECT_EQ(services.GetTranslations().locale(), "fr");
  EXPECT_EQ(services.GetTranslations().locale(), "fr");
  EXPECT_EQ(asked, 1);
  services.SetLocaleChooser([] { return std::string("../../etc/passwd"); });
  EXPECT_EQ(services.GetTranslations().locale(), "en");  // refused, falls back
}

}  // namespace
}  // namespace platform
