/*
 * Checks three services against a live Engine: the mapping from system language to locale code,
 * the component that swaps a text widget's key for its translation, and the chooser that draws and
 * stores an A/B variant. Several of the calls under test are static and find the engine on their
 * own, so a test makes its Engine first and then sets locale, store or seed through it. The
 * components act on the first Frame, which is why preparations and checks of the untouched state
 * come before that call.
 */
#include "game/services/localization_controller.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/services/ab_test_utils.h"
#include "game/services/language_helper.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/services.h"
#include "support/recording_store.h"

namespace {

using platform::Engine;
using platform::Services;
using platform::SystemLanguage;
using skidlane::ABTestUtils;
using skidlane::LanguageHelper;
using skidlane::LocalizationController;
using skidlane::Variant;

// >> system language to locale code

TEST(LanguageHelper, EverySystemLanguageHasItsCode) {
  // The position in this list is the enum's number, so the order matters: 0 gives "af", 10 gives
  // "en" and 42 gives "rn". Both 6 and 40 give "zh-cn".
  const std::vector<std::string> codes = {
      "af", "ar", "eu", "by", "bg", "ca", "zh-cn", "cs",    "da",    "nl", "en",
      "et", "fo", "fi", "fr", "de", "el", "iw",    "hu",    "is",    "in", "it",
      "ja", "ko", "lv", "lt", "no", "pl", "pt",    "ro",    "ru",    "sh", "sk",
      "sl", "es", "sv", "th", "tr", "uk", "vi",    "zh-cn", "zh-tw", "rn"};
  ASSERT_EQ(codes.size(), 43u);
  for (int number = 0; number < 43; ++number)
    EXPECT_EQ(LanguageHelper::LocaleCodeOf(static_cast<SystemLanguage>(number)), codes[number])
        << "language " << number;
  for (int number : {43, 44, 100, -1})
    EXPECT_EQ(LanguageHelper::LocaleCodeOf(static_cast<SystemLanguage>(number)), "en") << number;
}

TEST(LanguageHelper, ReadsTheDevicesLocaleThroughTheServices) {
  // The code is not simply the locale's own prefix: "he", "id" and "be" become "iw", "in" and
  // "by". An encoding suffix has no effect, and an empty locale or "C" gives "rn" rather than the
  // "en" used for numbers out of range.
  const std::map<std::string, std::string> cases = {
      {"he_IL.UTF-8", "iw"}, {"id_ID", "in"}, {"be_BY.UTF-8", "by"},   {"", "rn"},
      {"C", "rn"},           {"de_AT", "de"}, {"zh_TW.UTF-8", "zh-tw"}};
  for (const auto& [locale, code] : cases) {
    Engine engine;
    Services::Of(engine).SetSystemLocale(locale);
    EXPECT_EQ(LanguageHelper::GetLocaleCodeSystemLanguage(), code) << locale;
  }
}

TEST(TranslationSetup, TableChoosesItsLocaleThroughTheLanguageHelper) {
  struct Case {
    std::string system_locale;
    std::string table_locale;
    std::string caption;
  };
  for (const Case& c : std::vector<Case>{{"de_DE.UTF-8", "de", "Level 1"},
                                         {"es_ES", "es", "Nivel 1"},
                                         {"he_IL", "en", "Level 1"},  // "iw" is not carried
                                         {"", "en", "Level 1"}}) {
    SCOPED_TRACE(c.system_locale);
    Engine engine;
    Services& services = Services::Of(engine);
    services.SetSystemLocale(c.system_locale);
    LanguageHelper::Install(services);
    EXPECT_EQ(services.GetTranslations().locale(), c.table_locale);
    EXPECT_EQ(services.GetTranslations().Lookup("level{0}", {" 1"}), c.caption);
  }
}

// >> translating a text object

// Stand-ins for the UI text widgets: two kinds, looked for in the order they were added.
class FirstKindText : public platform::Component {
 public:
  std::string text;
};
class SecondKindText : public platform::Component {
 public:
  std::string text;
};

// Packs name, log switch, finder, reader and writer for one widget class. The casts rely on reader
// and writer being given the component that this kind's own finder returned, since nothing here
// checks the type.
template <class T>
LocalizationController::TextKind KindOf(const char* name, bool logs_locale) {
  return {name, logs_locale,
          [](platform::SceneObject& object) -> platform::Component* {
            return object.GetComponent<T>();
          },
          [](platform::Component& widget) { return static_cast<T&>(widget).text; },
          [](platform::Component& widget, std::string text) {
            static_cast<T&>(widget).text = std::move(text);
          }};
}

// Runs once per process, because AddTextKind is called on the class and not on an engine; adding
// the kinds in the fixture would repeat them for each test.
const bool kKindsAdded = [] {
  LocalizationController::AddTextKind(KindOf<FirstKindText>("FirstKindText", true));
  LocalizationController::AddTextKind(KindOf<SecondKindText>("SecondKindText", false));
  return true;
}();

class LocalizationControllerTest : public ::testing::Test {
 protected:
  LocalizationControllerTest() {
    platform::Log::SetSink(
        [this](platform::LogLevel, std::string_view line) { lines.emplace_back(line); });
    Services::Of(engine).SetSystemLocale("de_DE.UTF-8");
    LanguageHelper::Install(Services::Of(engine));
  }
  // The sink holds this and writes to lines, which is destroyed before engine because it is
  // declared after it. Clearing the sink here keeps a late log line from reaching a dead vector.
  ~LocalizationControllerTest() override { platform::Log::SetSink({}); }

  // The widget's text doubles as the translation key, so it is filled in before the controller is
  // added. Tests keep the returned reference across the frame, as the translation is written into
  // the same widget.
  template <class T>
  T& TextObject(const std::string& key) {
    platform::SceneObject& object = engine.CreateObject("Caption");
    T& text = object.AddComponent<T>();
    text.text = key;
    object.AddComponent<LocalizationController>();
    return text;
  }

  Engine engine;
  std::vector<std::string> lines;
};

TEST_F(LocalizationControllerTest, TranslatesWhenTheObjectStarts) {
  auto& text = TextObject<FirstKindText>("AMAZING!");
  EXPECT_EQ(text.text, "AMAZING!");  // not before the first frame
  engine.Frame(0.02f);
  EXPECT_EQ(text.text, "FANTASTISCH!");
  EXPECT_EQ(lines, (std::vector<std::string>{" we are in localizationController", "local is :de"}));
  text.text = "EASY!";
  engine.Frame(0.02f);
  EXPECT_EQ(text.text, "EASY!");  // translated once only
}

TEST_F(LocalizationControllerTest, MissingKeyKeepsTheText) {
  auto& text = TextObject<SecondKindText>("Tap to play");
  engine.Frame(0.02f);
  EXPECT_EQ(text.text, "Tap to play");
  EXPECT_EQ(lines, std::vector<std::string>{" we are in localizationController"});
}

// The second kind sits on the object first, and the first kind joins only after the controller,
// yet the first kind is translated. Registration order decides, and the search happens at the
// first frame, not in AddComponent.
TEST_F(LocalizationControllerTest, FirstKindFoundIsTheOneTranslated) {
  auto& second = TextObject<SecondKindText>("FINE!");
  auto& first = second.Object().AddComponent<FirstKindText>();
  first.text = "TOP!";
  engine.Frame(0.02f);
  EXPECT_EQ(first.text, "SPITZE!");
  EXPECT_EQ(second.text, "FINE!");
}

TEST_F(LocalizationControllerTest, ObjectWithoutTextIsLeftAlone) {
  engine.CreateObject("Empty").AddComponent<LocalizationController>();
  engine.Frame(0.02f);
  EXPECT_EQ(lines, std::vector<std::string>{" we are in localizationController"});
}

// >> variant

TEST(ABTestUtilsTest, FirstRunDrawsAAOrBAndStoresItAtOnce) {
  // The stored number is 0 for A and 1 for B, so summing it counts the draws of B. The seeds are
  // fixed, so the sum does not vary from run to run.
  int drawn_b = 0;
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    Engine engine;
    engine.GetRandom().Seed(seed);
    auto made = std::make_unique<testing_support::RecordingStore>();
    testing_support::RecordingStore& store = *made;
    Services::Of(engine).SetStore(std::move(made));
    ABTestUtils* chooser = ABTestUtils::Instance();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(store.writes.size(), 0u);  // drawn when it starts, not when it is made
    engine.Frame(0.02f);
    ASSERT_EQ(store.writes.size(), 1u);
    const int number = std::get<int>(store.writes[0].value);
    EXPECT_EQ(store.writes[0].key, "variant_name");
    ASSERT_TRUE(number == 0 || number == 1) << number;
    EXPECT_EQ(chooser->variant(), number == 0 ? Variant::A : Variant::B);
    EXPECT_EQ(store.flushes, 1);
    drawn_b += number;
  }
  // Equal chances: 200 draws land well inside 70..130 for a fair coin.
  EXPECT_GT(drawn_b, 70);
  EXPECT_LT(drawn_b, 130);
}

TEST(ABTestUtilsTest, LaterRunReadsTheStoredVariantAndDrawsNothing) {
  // A first run draws just 0 or 1, yet a stored 2 is taken as it is and not redrawn.
  for (int stored : {0, 1, 2}) {
    Engine engine;
    engine.GetRandom().Seed(5);
    auto made = std::make_unique<testing_support::RecordingStore>();
    testing_support::RecordingStore& store = *made;
    store.Seed("variant_name", stored);
    Services::Of(engine).SetStore(std::move(made));
    engine.CreateObject("ABTestUtils").AddComponent<ABTestUtils>();
    engine.Frame(0.02f);
    EXPECT_EQ(ABTestUtils::Instance()->variant(), static_cast<Variant>(stored));
    EXPECT_TRUE(store.writes.empty());
    EXPECT_EQ(store.flushes, 0);
    Engine reference;
    reference.GetRandom().Seed(5);
    // The shared generator was not touched.
    EXPECT_EQ(engine.GetRandom().Range(0, 1000000), reference.GetRandom().Range(0, 1000000));
  }
}

TEST(ABTestUtilsTest, DuplicateDrawsNothing) {
  Engine engine;
  auto made = std::make_unique<testing_support::RecordingStore>();
  testing_support::RecordingStore& store = *made;
  Services::Of(engine).SetStore(std::move(made));
  auto& first = engine.CreateObject("Variant").AddComponent<ABTestUtils>();
  engine.CreateObject("Variant2").AddComponent<ABTestUtils>();
  engine.Frame(0.02f);
  // The second frame gives the duplicate another chance to draw; the single write in total is the
  // first chooser's.
  engine.Frame(0.02f);
  EXPECT_EQ(ABTestUtils::Instance(), &first);
  EXPECT_EQ(store.writes.size(), 1u);
}

}  // namespace
