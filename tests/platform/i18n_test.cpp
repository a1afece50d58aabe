/*
 * Checks translation loading and text formatting through TranslationTable, first against the
 * shipped content and then against small JSON files written to a temporary directory. The shipped
 * files are also parsed directly, so their key sets are compared without relying on the table.
 * Lookups run while a log sink collects lines, which lets the tests tell a clean result from one
 * that fell back to the raw text. The last tests cover failed loads, which must leave the
 * previously loaded locale usable.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "platform/core/log.h"
#include "platform/i18n/translation_table.h"
#include "platform/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

const fs::path kContent = SKIDLANE_SOURCE_CONTENT;

// Keys the screens look up: the level caption and the praise texts.
const std::vector<std::string> kRequiredKeys = {
    "level{0}", "EASY!",    "FIRST-CLASS!", "COOL!",    "RISKY!",         "AMAZING!",
    "TOP!",     "TIP TOP!", "FINE!",        "VICTORY!", "IDEAL PARKING!", "SUPER DRIFT!"};

// Returning a set makes the comparison independent of key order. Malformed JSON throws out of the
// parse and fails the calling test.
std::set<std::string> KeysOf(const fs::path& file) {
  const nlohmann::json document = nlohmann::json::parse(ReadFile(file));
  std::set<std::string> keys;
  for (const auto& [key, value] : document.items()) keys.insert(key);
  return keys;
}

// The sink holds a pointer to this object, so the destructor must detach it. It installs an empty
// sink instead of restoring an earlier one, so captures should not be nested.
class LogCapture {
 public:
  LogCapture() {
    Log::SetSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
  ~LogCapture() { Log::SetSink({}); }
  std::vector<std::string> lines;
};

TEST(ShippedTranslations, EveryLocaleCarriesExactlyTheEnglishKeys) {
  TranslationTable english;
  ASSERT_TRUE(english.Load(kContent, "en")) << english.error();
  for (const std::string& key : kRequiredKeys) EXPECT_TRUE(english.Contains(key)) << key;
  // The space comes from the argument, not the text: " 1" put into "Level{0}" gives "Level 1".
  EXPECT_EQ(english.Lookup("level{0}", {" 1"}), "Level 1");
  EXPECT_EQ(english.Lookup("IDEAL PARKING!"), "IDEAL PARKING!");

  const std::set<std::string> english_keys = KeysOf(kContent / "i18n/en.json");
  int locales = 0;
  // Each entry's stem is taken as a locale code, so a stray file in this directory would be tested
  // as a translation.
  for (const auto& entry : fs::directory_iterator(kContent / "i18n")) {
    const std::string locale = entry.path().stem().string();
    SCOPED_TRACE(locale);
    ++locales;
    TranslationTable table;
    ASSERT_TRUE(table.Load(kContent, locale)) << table.error();
    EXPECT_EQ(KeysOf(entry.path()), english_keys);
    // Created after the load, so only lines logged by the lookup count.
    LogCapture log;
    EXPECT_THAT(table.Lookup("level{0}", {" 12"}).value_or(""), HasSubstr(" 12"));
    EXPECT_THAT(log.lines, ::testing::IsEmpty());
  }
  EXPECT_GE(locales, 3);
}

class TranslationTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(dir_.path() / "i18n/xx.json", R"({
      "plain": "Plain {0} stays",
      "two": "{1} before {0}",
      "number": "{0:.2f} s",
      "broken": "Open {0",
      "named": "Hello {name}",
      "escaped": "{{literal}} {0}"
    })");
    ASSERT_TRUE(table_.Load(dir_.path(), "xx")) << table_.error();
  }
  TempDir dir_;
  TranslationTable table_;
};

TEST_F(TranslationTableTest, LooksUpAndFormats) {
  struct Case {
    const char* key;
    std::vector<FormatArgument> arguments;
    std::optional<std::string> expected;
  };
  // Without arguments the text comes back verbatim, so "{0}" survives. With " 1" the argument's
  // space joins the one before the placeholder, giving two spaces.
  const Case cases[] = {
      {"missing", {}, std::nullopt},    {"missing", {"x"}, std::nullopt},
      {"plain", {}, "Plain {0} stays"}, {"plain", {" 1"}, "Plain  1 stays"},
      {"two", {"a", 2}, "2 before a"},  {"number", {12.5}, "12.50 s"},
      {"escaped", {7}, "{literal} 7"},
  };
  LogCapture log;
  for (const Case& c : cases) {
    EXPECT_EQ(table_.Lookup(c.key, c.arguments), c.expected) << c.key;
  }
  EXPECT_THAT(log.lines, ::testing::IsEmpty());
  EXPECT_EQ(table_.locale(), "xx");
  // The count includes "broken" and "named": loading accepts texts whose placeholders fail only
  // when formatted.
  EXPECT_EQ(table_.size(), 6u);
}

TEST_F(TranslationTableTest, TextThatDoesNotFitItsArgumentsComesBackUnformatted) {
  struct Case {
    const char* key;
    std::vector<FormatArgument> arguments;
  };
  const Case cases[] = {
      {"broken", {"x"}},     // unclosed placeholder
      {"two", {"only"}},     // {1} has no argument
      {"named", {"Ann"}},    // named placeholders take no positional argument
      {"number", {"text"}},  // a float format for a text
  };
  for (const Case& c : cases) {
    // A fresh capture per case keeps the count at one. The lookup without arguments, used as the
    // expected value, must therefore log nothing.
    LogCapture log;
    EXPECT_EQ(table_.Lookup(c.key, c.arguments), table_.Lookup(c.key)) << c.key;
    ASSERT_EQ(log.lines.size(), 1u) << c.key;
    EXPECT_THAT(log.lines[0], HasSubstr(c.key));
  }
}

TEST_F(TranslationTableTest, FailedLoadExplainsAndKeepsTheLoadedTable) {
  WriteFile(dir_.path() / "i18n/badjson.json", R"({"a": "b",})");
  WriteFile(dir_.path() / "i18n/array.json", R"(["a", "b"])");
  WriteFile(dir_.path() / "i18n/number.json", R"({"a": "b", "count": 3})");
  // The byte 0xff never occurs in valid UTF-8. An ordinary literal is needed because a raw string
  // would not process the escape.
  WriteFile(dir_.path() / "i18n/badutf8.json", "{\"a\": \"\xff\"}");
  struct Case {
    const char* locale;
    const char* message;
  };
  // "../i18n/xx" would lead back to the existing xx.json, so its rejection has to come from
  // checking the code, not from a missing file.
  const Case cases[] = {
      {"missing", "missing.json"},     {"badjson", "not valid JSON"},
      {"array", "expected an object"}, {"number", "\"count\" is number, expected text"},
      {"badutf8", "not valid JSON"},   {"../i18n/xx", "not a locale code"},
      {"", "not a locale code"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    EXPECT_FALSE(table_.Load(dir_.path(), c.locale));
    EXPECT_THAT(table_.error(), HasSubstr(c.message));
    EXPECT_EQ(table_.locale(), "xx");
    EXPECT_EQ(table_.Lookup("two", {"a", "b"}), "b before a");
  }
}

TEST(TranslationTable, FallsBackWhenTheLocaleIsNotCarried) {
  TranslationTable table;
  EXPECT_TRUE(table.LoadOrFallback(kContent, "iw"));
  EXPECT_EQ(table.locale(), "en");
  // A successful fallback still returns true, and the error keeps the reason the requested locale
  // failed.
  EXPECT_THAT(table.error(), HasSubstr("iw.json"));
  EXPECT_TRUE(table.LoadOrFallback(kContent, "de"));
  EXPECT_EQ(table.locale(), "de");
  EXPECT_EQ(table.error(), "");

  // With neither the locale nor the fallback present, the call fails and "de" stays loaded.
  TempDir empty;
  EXPECT_FALSE(table.LoadOrFallback(empty.path(), "iw"));
  EXPECT_THAT(table.error(), HasSubstr("fallback"));
  EXPECT_EQ(table.locale(), "de");
}

}  // namespace
}  // namespace platform
