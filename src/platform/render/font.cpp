#include "platform/render/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/file_read.h"

namespace platform {

// FreeType reads the font: it checks every table against the file and is fuzzed upstream, so a
// damaged font gives an error here instead of reads past the end of the file.
struct Font::Data {
  std::vector<unsigned char> bytes;
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~Data() {
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
  }
};

namespace {

constexpr char32_t kReplacement = 0xFFFD;
// A glyph larger than this (in base pixels) or with more outline points than this is not text
// the game draws; baking it would take seconds and fill the atlas.
constexpr long kMaxGlyphPixels = 8 * static_cast<long>(Font::kBasePixels);
constexpr int kMaxOutlinePoints = 4000;

bool IsBlank(char32_t c) {
  return c == U' ' || c == U'\t' || c == 0xA0;
}

}  // namespace

Result<std::unique_ptr<Font>> Font::Load(const std::filesystem::path& path) {
  Result<std::string> bytes = ReadFileCapped(path, kFontFileLimit);
  if (!bytes) return Error{bytes.error()};
  return FromBytes(std::vector<unsigned char>(bytes->begin(), bytes->end()), path);
}

Result<std::unique_ptr<Font>> Font::FromBytes(std::vector<unsigned char> bytes,
                                              const std::filesystem::path& path) {
  auto data = std::make_unique<Data>();
  data->bytes = std::move(bytes);
  if (FT_Init_FreeType(&data->library) != 0) return Error{path.string() + ": FreeType failed"};
  FT_Int spread = kPadding;  // texels of field around the outline, as the atlas expects
  FT_Property_Set(data->library, "sdf", "spread", &spread);
  const auto refuse = [&](const char* why) { return Error{path.string() + ": " + why}; };
  if (data->bytes.empty() ||
      FT_New_Memory_Face(data->library, data->bytes.data(),
                         static_cast<FT_Long>(data->bytes.size()), 0, &data->face) != 0)
    return refuse("not a font (or a damaged one)");
  FT_Face face = data->face;
  if (!FT_IS_SCALABLE(face) || face->units_per_EM < 16 || face->units_per_EM > 16384)
    return refuse("not an outline font with a usable em size");
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(kBasePixels)) != 0)
    return refuse("the font cannot be scaled");
  std::unique_ptr<Font> font(new Font());
  font->path_ = path;
  font->scale_ = kBasePixels / static_cast<float>(face->units_per_EM);
  font->ascent_ = static_cast<float>(face->ascender) * font->scale_;
  font->descent_ = static_cast<float>(face->descender) * font->scale_;
  font->line_gap_ =
      std::max(0.0f, static_cast<float>(face->height - face->ascender + face->descender)) *
      font->scale_;
  if (!(font->ascent_ - font->descent_ > 0) || font->ascent_ - font->descent_ > 8 * kBasePixels)
    return refuse("the font's line metrics are out of range");
  font->data_ = std::move(data);
  font->atlas_height_ = 256;
  font->atlas_.assign(static_cast<std::size_t>(kAtlasWidth) * font->atlas_height_, 0);
  return font;
}

Font::~Font() = default;

bool Font::Place(int width, int height, int& x, int& y) {
  if (width > kAtlasWidth) return false;
  if (shelf_x_ + width > kAtlasWidth) {
    shelf_y_ += shelf_height_ + 1;
    shelf_x_ = 0;
    shelf_height_ = 0;
  }
  while (shelf_y_ + height > atlas_height_) {
    if (atlas_height_ * 2 > kMaxAtlasHeight) return false;
    atlas_height_ *= 2;  // rows are appended at the bottom, so placed glyphs keep their texels
    atlas_.resize(static_cast<std::size_t>(kAtlasWidth) * atlas_height_, 0);
  }
  x = shelf_x_;
  y = shelf_y_;
  shelf_x_ += width + 1;
  shelf_height_ = std::max(shelf_height_, height);
  return true;
}

const FontGlyph& Font::Glyph(char32_t codepoint) {
  auto found = glyphs_.find(codepoint);
  if (found != glyphs_.end()) return found->second;
  FT_Face face = data_->face;
  const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(codepoint));
  if (index == 0 && codepoint != U'?') {
    const FontGlyph fallback = Glyph(U'?');
    return glyphs_.emplace(codepoint, fallback).first->second;
  }
  FontGlyph glyph;
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
    return glyphs_.emplace(codepoint, glyph).first->second;  // a damaged glyph draws nothing
  FT_GlyphSlot slot = face->glyph;
  const float advance = static_cast<float>(slot->linearHoriAdvance) / 65536.0f;
  glyph.advance = std::isfinite(advance) && std::abs(advance) <= 8 * kBasePixels ? advance : 0;
  const bool drawable = slot->format == FT_GLYPH_FORMAT_OUTLINE && slot->outline.n_points > 0 &&
                        slot->outline.n_points <= kMaxOutlinePoints &&
                        slot->metrics.width / 64 <= kMaxGlyphPixels &&
                        slot->metrics.height / 64 <= kMaxGlyphPixels;
  if (!IsBlank(codepoint) && drawable && FT_Render_Glyph(slot, FT_RENDER_MODE_SDF) == 0) {
    const FT_Bitmap& bitmap = slot->bitmap;
    const int width = static_cast<int>(bitmap.width);
    const int height = static_cast<int>(bitmap.rows);
    int x = 0, y = 0;
    if (bitmap.buffer != nullptr && width > 0 && height > 0 && bitmap.pitch >= width &&
        bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && Place(width, height, x, y)) {
      for (int row = 0; row < height; ++row)
        std::memcpy(&atlas_[static_cast<std::size_t>(y + row) * kAtlasWidth + x],
                    bitmap.buffer + static_cast<std::size_t>(row) * bitmap.pitch, width);
      glyph.drawn = true;
      glyph.atlas_x = x;
      glyph.atlas_y = y;
      glyph.size = {static_cast<float>(width), static_cast<float>(height)};
      glyph.offset = {static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top)};
      ++revision_;
    }
  }
  return glyphs_.emplace(codepoint, glyph).first->second;
}

float Font::Kerning(char32_t left, char32_t right) const {
  FT_Face face = data_->face;
  if (!FT_HAS_KERNING(face)) return 0;
  FT_Vector delta{};
  if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right),
                     FT_KERNING_UNSCALED, &delta) != 0)
    return 0;
  const float kern = static_cast<float>(delta.x) * scale_;
  return std::abs(kern) <= kBasePixels ? kern : 0;
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    int length = byte < 0x80           ? 1
                 : (byte >> 5) == 0x6  ? 2
                 : (byte >> 4) == 0xE  ? 3
                 : (byte >> 3) == 0x1E ? 4
                                       : 0;
    if (length == 0 || i + length > text.size()) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    char32_t c = length == 1 ? byte : byte & (0x7F >> length);
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) valid = false;
      c = (c << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not characters.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (!valid || c < kSmallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    out.push_back(c);
    i += length;
  }
  return out;
}

TextLayout LayOutText(Font& font, std::string_view text, float em_size, const ui::Rect& box,
                      Vector2 align) {
  TextLayout layout;
  const float scale = em_size / Font::kBasePixels;  // base pixels to box units
  if (!(scale > 0)) return layout;
  const std::u32string codepoints = DecodeUtf8(text);
  const float limit = box.Width() / scale;  // base pixels

  // Lines as ranges of codepoints, without the blanks they broke at.
  struct Line {
    std::size_t begin, end;
    float width;
  };
  const auto width_of = [&](std::size_t begin, std::size_t end) {
    float w = 0;
    for (std::size_t i = begin; i < end; ++i) {
      w += font.Glyph(codepoints[i]).advance;
      if (i + 1 < end) w += font.Kerning(codepoints[i], codepoints[i + 1]);
    }
    return w;
  };
  std::vector<Line> lines;
  std::size_t paragraph = 0;
  while (paragraph <= codepoints.size()) {
    std::size_t stop = codepoints.find(U'\n', paragraph);
    if (stop == std::u32string::npos) stop = codepoints.size();
    // Words are runs of non-blanks; a paragraph keeps its leading blanks, wrapped lines do not.
    std::size_t line_begin = paragraph, line_end = paragraph;
    bool has_word = false;
    for (std::size_t i = paragraph;;) {
      std::size_t word_begin = i;
      while (word_begin < stop && IsBlank(codepoints[word_begin])) ++word_begin;
      if (word_begin >= stop) break;
      std::size_t word_end = word_begin;
      while (word_end < stop && !IsBlank(codepoints[word_end])) ++word_end;
      if (!has_word) {
        line_end = word_end;
        has_word = true;
      } else if (width_of(line_begin, word_end) <= limit) {
        line_end = word_end;
      } else {
        lines.push_back({line_begin, line_end, width_of(line_begin, line_end)});
        line_begin = word_begin;
        line_end = word_end;
      }
      i = word_end;
    }
    lines.push_back({line_begin, line_end, width_of(line_begin, line_end)});
    paragraph = stop + 1;
  }

  const float line_height = font.LineHeight() * scale;
  const float total = line_height * static_cast<float>(lines.size());
  const float top = box.max.y - (box.Height() - total) * (1 - align.y);
  layout.line_count = static_cast<int>(lines.size());
  layout.bounds = {{box.max.x, top - total}, {box.min.x, top}};
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const Line& line = lines[n];
    const float width = line.width * scale;
    float pen = box.min.x + (box.Width() - width) * align.x;
    const float baseline = top - font.Ascent() * scale - line_height * static_cast<float>(n);
    layout.bounds.min.x = std::min(layout.bounds.min.x, pen);
    layout.bounds.max.x = std::max(layout.bounds.max.x, pen + width);
    for (std::size_t i = line.begin; i < line.end; ++i) {
      const FontGlyph& glyph = font.Glyph(codepoints[i]);
      if (glyph.drawn) {
        TextQuad quad;
        const Vector2 top_left(pen + glyph.offset.x * scale, baseline + glyph.offset.y * scale);
        quad.rect = {{top_left.x, top_left.y - glyph.size.y * scale},
                     {top_left.x + glyph.size.x * scale, top_left.y}};
        quad.atlas_texels = {{static_cast<float>(glyph.atlas_x), static_cast<float>(glyph.atlas_y)},
                             {glyph.atlas_x + glyph.size.x, glyph.atlas_y + glyph.size.y}};
        layout.quads.push_back(quad);
      }
      pen += glyph.advance * scale;
      if (i + 1 < line.end) pen += font.Kerning(codepoints[i], codepoints[i + 1]) * scale;
    }
  }
  if (layout.bounds.min.x > layout.bounds.max.x)
    layout.bounds.min.x = layout.bounds.max.x = box.Center().x;
  return layout;
}

}  // namespace platform
