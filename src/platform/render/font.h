// TrueType fonts for text: glyphs are baked on first use as signed distance fields into one
// atlas per font, so one bake draws crisp at every size; LayOutText places them in a box.
//
//   Result<std::unique_ptr<Font>> font = Font::Load(kDefaultFontFile);
//   TextLayout layout = LayOutText(**font, "LEVEL 1", 72, box, {0.5f, 0.5f});
//   for (const TextQuad& quad : layout.quads) ...   // rectangles in the box's units, atlas uvs
//   if ((*font)->AtlasRevision() != uploaded) upload((*font)->Atlas());
//
// Sizes are em sizes: 72 means the font's em square is 72 units tall (pixels at scale 1).
// A glyph the font lacks draws as its "?"; text is UTF-8, bad bytes count as U+FFFD.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/result.h"
#include "platform/ui/ui_geometry.h"

namespace platform {

// The game's face, DejaVu Sans Bold, as the system has it (Debian's fonts-dejavu-core): text
// without a font of its own is set in it. A content folder may still carry its own copy as
// fonts/DejaVuSans-Bold.ttf.
inline constexpr const char* kDefaultFontFile =
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct FontGlyph {
  bool drawn = false;            // false for blanks (space) and glyphs that failed to bake
  float advance = 0;             // pen movement, base pixels
  Vector2 offset{0};             // from the pen on the baseline to the bitmap's top-left, y up
  Vector2 size{0};               // bitmap size, base pixels
  int atlas_x = 0, atlas_y = 0;  // bitmap's top-left texel, rows counted from the top
};

class Font {
 public:
  static constexpr float kBasePixels = 40;  // em size the glyphs are baked at
  static constexpr int kPadding = 6;        // texels of distance field around each glyph
  static constexpr int kAtlasWidth = 1024;
  static constexpr int kMaxAtlasHeight = 4096;

  // The error names the path when the file is missing, too large, damaged or not a font.
  static Result<std::unique_ptr<Font>> Load(const std::filesystem::path& path);
  // The same from the file's bytes; `path` names it in errors.
  static Result<std::unique_ptr<Font>> FromBytes(std::vector<unsigned char> bytes,
                                                 const std::filesystem::path& path);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Bakes the glyph on first use; a codepoint the font lacks gives the glyph of '?'.
  const FontGlyph& Glyph(char32_t codepoint);
  float Kerning(char32_t left, char32_t right) const;  // base pixels
  float Ascent() const { return ascent_; }             // base pixels above the baseline
  float Descent() const { return descent_; }           // below it, negative
  float LineHeight() const { return ascent_ - descent_ + line_gap_; }

  // One byte per texel, the distance field (0.5 on the outline), rows from the top.
  const std::vector<std::uint8_t>& Atlas() const { return atlas_; }
  int AtlasHeight() const { return atlas_height_; }
  // Changes whenever a glyph is added, so a renderer knows to upload again.
  int AtlasRevision() const { return revision_; }

 private:
  struct Data;
  Font() = default;
  bool Place(int width, int height, int& x, int& y);

  std::filesystem::path path_;
  std::unique_ptr<Data> data_;
  float scale_ = 1;  // font units to base pixels
  float ascent_ = 0, descent_ = 0, line_gap_ = 0;
  std::unordered_map<char32_t, FontGlyph> glyphs_;
  std::vector<std::uint8_t> atlas_;
  int atlas_height_ = 0;
  int shelf_x_ = 0, shelf_y_ = 0, shelf_height_ = 0;
  int revision_ = 0;
};

// Codepoints of UTF-8 text; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

struct TextQuad {
  ui::Rect rect;          // in the box's units, y up
  ui::Rect atlas_texels;  // x right, y down from the atlas's top row
};

struct TextLayout {
  std::vector<TextQuad> quads;
  ui::Rect bounds;  // of the laid-out lines
  int line_count = 0;
};

// Lines break at '\n' and, between words, where a line would be wider than the box; a word
// wider than the box overflows on a line of its own. `align` places the block in the box: x 0
// left .. 1 right, y 0 bottom .. 1 top.
TextLayout LayOutText(Font& font, std::string_view text, float em_size, const ui::Rect& box,
                      Vector2 align);

}  // namespace platform
