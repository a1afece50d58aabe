// The font loader: any bytes as a font file, loaded and, when it loads, a line of text laid
// out (which bakes its glyphs into the atlas).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/render/font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::Result<std::unique_ptr<platform::Font>> font =
      platform::Font::FromBytes(std::vector<unsigned char>(data, data + size), "fuzz.ttf");
  if (!font) return 0;
  const platform::ui::Rect box{{0, 0}, {400, 200}};
  platform::LayOutText(**font, "LEVEL 12 ?AVg\xc3\xa9\xe5\x81\x9c", 72, box, {0.5f, 0.5f});
  return 0;
}
