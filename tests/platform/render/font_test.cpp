#include "platform/render/font.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/ui/text.h"
#include "platform/ui/text_fit.h"

using namespace platform;

namespace {

const std::filesystem::path kFont = platform::kDefaultFontFile;

class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Result<std::unique_ptr<Font>> loaded = Font::Load(kFont);
    ASSERT_TRUE(loaded) << loaded.error();
    font = std::move(*loaded);
  }
  std::unique_ptr<Font> font;
};

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
  struct Case {
    std::string text;
    std::u32string expected;
  };
  const Case cases[] = {
      {"AB", U"AB"},
      {"\xC3\xA9t\xC3\xA9", U"\u00e9t\u00e9"},  // été
      {"\xE2\x82\xAC", U"\u20ac"},              // euro sign
      {"\xF0\x9F\x9A\x97", U"\U0001F697"},      // a car, four bytes
      {"a\xFFz", U"a\ufffdz"},                  // a byte no character starts with
      {"\xC3", U"\ufffd"},                      // cut short
      {"\xC0\xAF", U"\ufffd\ufffd"},            // overlong '/'
      {"\xED\xA0\x80", U"\ufffd\ufffd\ufffd"},  // a surrogate
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.text), c.expected) << c.text;
}

TEST_F(FontTest, GlyphsBakeOnceIntoTheAtlasAsDistanceFields) {
  const int before = font->AtlasRevision();
  const FontGlyph& w = font->Glyph(U'W');
  ASSERT_TRUE(w.drawn);
  EXPECT_GT(w.advance, font->Glyph(U'i').advance);
  EXPECT_EQ(font->AtlasRevision(), before + 2);
  font->Glyph(U'W');
  EXPECT_EQ(font->AtlasRevision(), before + 2);  // cached
  EXPECT_FALSE(font->Glyph(U' ').drawn);
  EXPECT_GT(font->Glyph(U' ').advance, 0);
  // Inside the outline the field is above the edge value, outside it falls to 0.
  const FontGlyph& dot = font->Glyph(U'.');
  ASSERT_TRUE(dot.drawn);
  const auto texel = [&](int x, int y) {
    return font->Atlas()[static_cast<std::size_t>(y) * Font::kAtlasWidth + x];
  };
  EXPECT_EQ(texel(dot.atlas_x, dot.atlas_y), 0);
  int inside = 0;
  for (int y = 0; y < dot.size.y; ++y)
    for (int x = 0; x < dot.size.x; ++x) inside += texel(dot.atlas_x + x, dot.atlas_y + y) > 128;
  EXPECT_GT(inside, 10);
  // A codepoint the font lacks draws as '?'.
  const FontGlyph& missing = font->Glyph(U'\U0001F697');
  EXPECT_EQ(missing.atlas_x, font->Glyph(U'?').atlas_x);
}

TEST_F(FontTest, AtlasGrowsWithoutMovingPlacedGlyphs) {
  const FontGlyph first = font->Glyph(U'A');
  for (char32_t c = 0x100; c < 0x250; ++c) font->Glyph(c);  // Latin Extended: many glyphs
  EXPECT_GT(font->AtlasHeight(), 256);
  EXPECT_EQ(font->Glyph(U'A').atlas_x, first.atlas_x);
  EXPECT_EQ(font->Glyph(U'A').atlas_y, first.atlas_y);
  EXPECT_EQ(font->Atlas().size(),
            static_cast<std::size_t>(Font::kAtlasWidth) * font->AtlasHeight());
}

TEST_F(FontTest, LinesWrapBetweenWordsAndAlignInTheBox) {
  const ui::Rect box{{-200, -100}, {200, 100}};
  const TextLayout one = LayOutText(*font, "TOP", 60, box, {0.5f, 0.5f});
  EXPECT_EQ(one.line_count, 1);
  EXPECT_EQ(one.quads.size(), 3u);
  EXPECT_NEAR(one.bounds.Center().x, 0, 0.5f);
  EXPECT_NEAR(one.bounds.Center().y, 0, 0.5f);
  for (const TextQuad& q : one.quads) EXPECT_TRUE(box.Contains(q.rect.Center()));

  // Too wide for one line: breaks between words, never inside one.
  const TextLayout wrapped = LayOutText(*font, "IDEAL PARKING!", 60, box, {0.5f, 0.5f});
  EXPECT_EQ(wrapped.line_count, 2);
  EXPECT_EQ(wrapped.quads.size(), 13u);  // the blank at the break draws nothing
  EXPECT_NEAR(wrapped.bounds.Height(), 2 * font->LineHeight() * 60 / Font::kBasePixels, 0.01f);
  const TextLayout newline = LayOutText(*font, "A\n\nB", 60, box, {0, 1});
  EXPECT_EQ(newline.line_count, 3);
  EXPECT_NEAR(newline.bounds.max.y, box.max.y, 1e-3);  // upper left
  EXPECT_NEAR(newline.bounds.min.x, box.min.x, 1e-3);

  const TextLayout word = LayOutText(*font, "SUPERCALIFRAGILISTIC", 60, box, {1, 0});
  EXPECT_EQ(word.line_count, 1);  // one word overflows rather than breaking
  EXPECT_GT(word.bounds.Width(), box.Width());
  EXPECT_NEAR(word.bounds.min.y, box.min.y, 1e-3);  // lower right
  EXPECT_NEAR(word.bounds.max.x, box.max.x, 1e-3);

  // Twice the size, twice the width.
  const float w30 = LayOutText(*font, "COOL", 30, box, {0, 0}).bounds.Width();
  const float w60 = LayOutText(*font, "COOL", 60, box, {0, 0}).bounds.Width();
  EXPECT_NEAR(w60, 2 * w30, 0.01f);
  EXPECT_EQ(LayOutText(*font, "", 60, box, {0.5f, 0.5f}).quads.size(), 0u);
}

// The praise words at their layout size in their box: a long word and two words both shrink to
// one line inside it; a short word and a text that may overflow keep their size.
TEST_F(FontTest, ShrinkingTextTakesTheLargestSizeThatFitsItsBox) {
  struct Case {
    const char* text;
    ui::Text::Fit fit;
    bool shrinks;
  };
  const Case cases[] = {
      {"COOL!", ui::Text::Fit::kShrink, false},
      {"FIRST-CLASS!", ui::Text::Fit::kShrink, true},    // one word too wide
      {"IDEAL PARKING!", ui::Text::Fit::kShrink, true},  // two lines too tall
      {"FIRST-CLASS!", ui::Text::Fit::kNone, false},
  };
  const ui::Rect box{{-430, -100}, {430, 100}};  // 860 x 200, the praise pop-up's
  const auto measure = [&](const char* text) {
    return [this, text, box](float em) {
      return LayOutText(*font, text, em, box, {0.5f, 0.5f}).bounds.Size();
    };
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ui::Text text;
    text.text = c.text;
    text.font_size = 132;
    text.fit = c.fit;
    const float size = ui::FittedFontSize(text, box.Size(), measure(c.text));
    EXPECT_EQ(size < 132, c.shrinks) << size;
    if (c.fit == ui::Text::Fit::kNone) continue;
    const TextLayout at = LayOutText(*font, c.text, size, box, {0.5f, 0.5f});
    EXPECT_LE(at.bounds.Width(), box.Width() + 0.5f);
    EXPECT_LE(at.bounds.Height(), box.Height() + 0.5f);
    EXPECT_EQ(at.line_count, 1);
    if (c.shrinks) {  // the largest size that fits, not just one that does
      const Vector2 up = measure(c.text)(size + 0.5f);
      EXPECT_TRUE(up.x > box.Width() + 0.5f || up.y > box.Height() + 0.5f);
    }
  }
}

TEST(FontLoad, NamesThePathOfAMissingOrBrokenFile) {
  Result<std::unique_ptr<Font>> missing = Font::Load("/nonexistent/font.ttf");
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().find("/nonexistent/font.ttf"), std::string::npos);
  const std::filesystem::path broken =
      std::filesystem::temp_directory_path() / "skidlane_broken.ttf";
  std::ofstream(broken) << "definitely not a font file";
  Result<std::unique_ptr<Font>> bad = Font::Load(broken);
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.error().find("not a font"), std::string::npos);
  EXPECT_NE(bad.error().find(broken.string()), std::string::npos);
  std::filesystem::remove(broken);
}

}  // namespace
