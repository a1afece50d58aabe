// Every loader of outside files has limits: nesting, size, formatted length, damaged fonts. Each
// case here is an input that once crashed the game or ran it out of memory.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/core/file_read.h"
#include "platform/core/resources.h"
#include "platform/core/touch_script.h"
#include "platform/i18n/translation_table.h"
#include "platform/render/font.h"
#include "platform/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

// A template whose nodes nest `depth` deep through "children".
std::string Nested(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += R"({"name": "n", "children": [)";
  text += R"({"name": "leaf"})";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text;
}

TEST(TemplateLimits, DeepNestingIsAnErrorNamingTheFileAndTheDepth) {
  EXPECT_TRUE(Resources::ParseTemplate(Nested(Resources::kMaxTemplateDepth - 1), "Level/Fine"));

  Result<TemplateNode> deep = Resources::ParseTemplate(Nested(100), "Level/Deep");
  ASSERT_FALSE(deep);
  EXPECT_THAT(deep.error(), HasSubstr("Level/Deep"));
  EXPECT_THAT(deep.error(), HasSubstr("nested 65 deep"));

  // 15,000 levels once overflowed the stack in the node parser.
  Result<TemplateNode> deeper = Resources::ParseTemplate(Nested(15000), "Level/Deeper");
  ASSERT_FALSE(deeper);
  EXPECT_THAT(deeper.error(), HasSubstr("Level/Deeper: JSON nested more than 256 levels"));

  std::string arrays = R"({"name": "a", "components": [{"type": "T", "v": )";
  arrays += std::string(100000, '[') + std::string(100000, ']') + "}]}";
  Result<TemplateNode> component = Resources::ParseTemplate(arrays, "Skin/Deep");
  ASSERT_FALSE(component);
  EXPECT_THAT(component.error(), HasSubstr("Skin/Deep"));

  // Brackets inside strings are text, not nesting.
  const std::string quoted = R"({"name": ")" + std::string(1000, '[') + R"(\"["})";
  EXPECT_TRUE(Resources::ParseTemplate(quoted, "Level/Quoted")) << quoted.substr(0, 40);
}

TEST(FileLimits, ContentAndScriptsAreCappedBeforeTheyFillMemory) {
  TempDir dir;
  WriteFile(dir.path() / "Level" / "Huge.json", std::string(kContentFileLimit + 1, ' '));
  Resources resources(dir.path());
  Result<const TemplateNode*> huge = resources.LoadTemplate("Level/Huge");
  ASSERT_FALSE(huge);
  EXPECT_THAT(huge.error(), HasSubstr("Huge.json: larger than 16384 KiB"));

  // An endless device (--script /dev/zero once read until memory ran out), a pipe that waited
  // for a writer forever, a folder: only a regular file is a script.
  ASSERT_EQ(mkfifo((dir.path() / "pipe").c_str(), 0600), 0);
  for (const std::filesystem::path& not_a_file :
       {std::filesystem::path("/dev/zero"), dir.path() / "pipe", dir.path()}) {
    Result<TouchScript> script = TouchScript::Load(not_a_file);
    ASSERT_FALSE(script) << not_a_file;
    EXPECT_THAT(script.error(), HasSubstr(not_a_file.string() + " is not a regular file"));
  }
  WriteFile(dir.path() / "big.txt", std::string(1024 * 1024 + 1, ' '));
  Result<TouchScript> big = TouchScript::Load(dir.path() / "big.txt");
  ASSERT_FALSE(big);
  EXPECT_THAT(big.error(), HasSubstr("big.txt: larger than 1024 KiB"));

  Result<std::string> missing = ReadFileCapped(dir.path() / "none.txt", 10);
  ASSERT_FALSE(missing);
  EXPECT_THAT(missing.error(), HasSubstr("none.txt: cannot open"));
  WriteFile(dir.path() / "ten.txt", "0123456789");
  EXPECT_EQ(ReadFileCapped(dir.path() / "ten.txt", 10).value(), "0123456789");
  EXPECT_FALSE(ReadFileCapped(dir.path() / "ten.txt", 9));
}

TEST(TranslationLimits, AHugeWidthOrLengthShowsTheTextUnformatted) {
  TranslationTable table;
  ASSERT_TRUE(table.LoadText(R"({
      "huge": "{0:>2147483647}", "wide": "{0:>257}", "fits": "[{0:>6}]",
      "dynamic": "{0:>{1}}", "precise": "{0:.300f}", "escaped": "{{0:>99999}} {0}",
      "long": "{0}{0}{0}{0}{0}{0}{0}{0}{0}{0}{0}{0}{0}{0}{0}{0}{0}{0}{0}{0}"})",
                             "test.json", "en"));
  // The 2 GiB label of "{0:>2147483647}" is not built.
  EXPECT_EQ(table.Lookup("huge", {std::string("7")}), "{0:>2147483647}");
  EXPECT_EQ(table.Lookup("wide", {std::string("7")}), "{0:>257}");
  EXPECT_EQ(table.Lookup("fits", {std::string("7")}), "[     7]");
  EXPECT_EQ(table.Lookup("dynamic", {std::string("7"), 900000000}), "{0:>{1}}");
  EXPECT_EQ(table.Lookup("precise", {2.5}), "{0:.300f}");
  EXPECT_EQ(table.Lookup("escaped", {std::string("7")}), "{0:>99999} 7");
  const std::string part(200, 'x');
  EXPECT_EQ(table.Lookup("long", {part}), std::string(4000, 'x'));
  const std::string big(300, 'x');
  EXPECT_EQ(table.Lookup("long", {big}),
            "{0}{0}{0}{0}{0}{0}{0}{0}{0}{0}{0}{0}{0}{0}{0}{0}{0}{0}{0}{0}");
}

// Damaged fonts: each gives a clean error or a font that lays text out, never a crash (the
// sanitizer build checks the reads).
TEST(FontLimits, ATruncatedOrDamagedFontIsAnErrorOrHarmless) {
  const fs::path path = platform::kDefaultFontFile;
  const std::string bytes = ReadFile(path);
  ASSERT_GT(bytes.size(), 100000u);
  const ui::Rect box{{0, 0}, {400, 100}};
  const auto try_font = [&](std::string data, const std::string& what) {
    SCOPED_TRACE(what);
    Result<std::unique_ptr<Font>> font =
        Font::FromBytes(std::vector<unsigned char>(data.begin(), data.end()), "damaged.ttf");
    if (!font) {
      EXPECT_THAT(font.error(), HasSubstr("damaged.ttf"));
      return;
    }
    LayOutText(**font, "LEVEL 12 ?Ag", 60, box, {0.5f, 0.5f});
  };
  for (std::size_t size : {0ul, 11ul, 12ul, 200ul, 4096ul, bytes.size() / 2, bytes.size() - 1})
    try_font(bytes.substr(0, size), "truncated to " + std::to_string(size));
  // Table offsets and lengths pointing past the end, glyph data overwritten.
  for (std::size_t at : {12ul + 8, 12ul + 12, 12ul + 16 * 5 + 8, 4096ul, bytes.size() / 3}) {
    std::string damaged = bytes;
    for (std::size_t i = at; i < at + 4; ++i) damaged[i] = static_cast<char>(0xFF);
    try_font(damaged, "0xFF at " + std::to_string(at));
  }
}

}  // namespace
}  // namespace platform
