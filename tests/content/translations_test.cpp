// Every label of every layout is a translation key, and every locale the game ships has every
// key; texts that grow in translation shrink to fit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/text.h"
#include "platform/ui/text_fit.h"

namespace {

namespace fs = std::filesystem;

const fs::path kContent = SKIDLANE_SOURCE_CONTENT;
const std::vector<std::string> kLocales = {"en", "de", "es", "fr", "it",
                                           "pt", "nl", "pl", "tr", "ru"};

// A missing or malformed file makes parse throw, which fails the running test instead of passing
// as an empty document.
nlohmann::json Read(const fs::path& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in);
}

// Words (two letters in a row) make a label; "0", "+70" and "X5" are written by the code.
bool IsLabel(const std::string& text) {
  // The range from \x80 up takes in the bytes of UTF-8 letters outside ASCII, so a single accented
  // letter, being two bytes, already counts as a word. "X5" has one letter and does not match.
  static const std::regex word("[A-Za-z\\x80-\\xff]{2}");
  return std::regex_search(text, word);
}

struct Label {
  std::string where, text;
  bool translated;  // its node carries a LocalizationController
};

// Walks the node tree depth first and appends to the caller's list. A node without a name shows as
// "?" in the path.
void Collect(const nlohmann::json& node, const std::string& path, std::vector<Label>& out) {
  const std::string here = path + "/" + node.value("name", "?");
  // Set over all the components before a label is stored, since the controller may come after the
  // Text in the array.
  bool has_controller = false;
  std::vector<std::string> texts;
  for (const nlohmann::json& c : node.value("components", nlohmann::json::array())) {
    if (c.value("type", "") == "LocalizationController") has_controller = true;
    if (c.value("type", "") == "Text" && IsLabel(c.value("text", "")))
      texts.push_back(c["text"].get<std::string>());
  }
  for (const std::string& text : texts) out.push_back({here, text, has_controller});
  for (const nlohmann::json& child : node.value("children", nlohmann::json::array()))
    Collect(child, here, out);
}

// Uses EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
// returning a set cannot do.
std::set<std::string> KeysOf(const std::string& locale) {
  std::set<std::string> keys;
  const nlohmann::json table = Read(kContent / "i18n" / (locale + ".json"));
  EXPECT_TRUE(table.is_object()) << locale;
  for (auto it = table.begin(); it != table.end(); ++it) {
    const std::string& key = it.key();
    const nlohmann::json& value = it.value();
    EXPECT_TRUE(value.is_string()) << locale << ": " << key;
    EXPECT_FALSE(value.get<std::string>().empty()) << locale << ": " << key;
    keys.insert(key);
  }
  return keys;
}

TEST(Translations, EveryLayoutLabelIsAKeyTranslatedWhereItStarts) {
  const std::set<std::string> english = KeysOf("en");
  std::vector<Label> labels;
  for (const fs::directory_entry& file : fs::directory_iterator(kContent / "ui"))
    if (file.path().extension() == ".json")
      Collect(Read(file.path()), file.path().stem().string(), labels);
  // Too few labels would let the loop below pass having checked next to nothing.
  ASSERT_GT(labels.size(), 30u);
  for (const Label& label : labels) {
    EXPECT_TRUE(english.count(label.text))
        << label.where << ": '" << label.text << "' is not a translation key";
    EXPECT_TRUE(label.translated) << label.where << ": '" << label.text
                                  << "' has no LocalizationController";
  }
}

TEST(Translations, EveryShippedLocaleHasEveryKey) {
  // English is the reference. The two loops compare both ways, so a locale passes only with
  // exactly the English keys; "en" itself goes through the loop too.
  const std::set<std::string> english = KeysOf("en");
  for (const std::string& locale : kLocales) {
    const std::set<std::string> keys = KeysOf(locale);
    for (const std::string& key : english)
      EXPECT_TRUE(keys.count(key)) << locale << " lacks '" << key << "'";
    for (const std::string& key : keys)
      EXPECT_TRUE(english.count(key)) << locale << " has '" << key << "', unknown in English";
  }
  // Every locale file in the folder is one of the shipped ones.
  for (const fs::directory_entry& file : fs::directory_iterator(kContent / "i18n"))
    EXPECT_NE(std::find(kLocales.begin(), kLocales.end(), file.path().stem().string()),
              kLocales.end())
        << file.path();
}

TEST(TextFit, ATextThatDoesNotFitShrinksDownToItsLimit) {
  platform::Engine engine;
  platform::ui::Text text;
  text.text = "CONTINUE";
  text.font_size = 60;
  // A block 10 units wide per unit of size, on one line.
  const auto measure = [](float em) { return platform::Vector2(em * 10, em); };
  struct Case {
    platform::ui::Text::Fit fit;
    platform::Vector2 box;
    int min;
    float expected;
  };
  using Fit = platform::ui::Text::Fit;
  // At size 60 the text measures 600 by 60. Without fitting it stays 60 even in a box 300 wide;
  // 600 wide fits as it is; 450 wide gives 450 / 10 = 45. A box 100 wide would need 10, but a
  // minimum of 0 stops at half the size, 30, and a minimum of 20 stops at 20. In the last case the
  // height decides: 40 plus the slack is 40.5.
  for (const Case& c :
       {Case{Fit::kNone, {300, 100}, 0, 60}, Case{Fit::kShrink, {600, 100}, 0, 60},
        Case{Fit::kShrink, {450, 100}, 0, 45}, Case{Fit::kShrink, {100, 100}, 0, 30},
        Case{Fit::kShrink, {100, 100}, 20, 20},
        Case{Fit::kShrink, {600, 40}, 0, 40.5f}}) {  // half a unit of slack
    text.fit = c.fit;
    text.min_font_size = c.min;
    // The tolerance leaves room for the slack in width too: 450.5 / 10 is 45.05, not 45.
    EXPECT_NEAR(platform::ui::FittedFontSize(text, c.box, measure), c.expected, 0.11f)
        << c.box.x << "x" << c.box.y;
  }
}

}  // namespace
