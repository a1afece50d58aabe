// RGBA bitmaps in memory and as PNG files: textures for the renderer, screenshots. (The
// widget that shows a sprite is the UI's Image; this is the pixels.)
//
//   Result<Bitmap> sprite = LoadPng(root / "textures/road.png");
//   Status saved = WritePng("shot.png", frame);   // rows top first
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/result.h"

namespace platform {

struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // RGBA, 4 bytes per pixel, rows top first

  bool Empty() const { return width <= 0 || height <= 0; }
  // Channels 0..1 of the pixel at (x, y), y counted from the top; transparent black outside.
  Color At(int x, int y) const;
};

// Any PNG, converted to RGBA. The error names the path and the reason.
Result<Bitmap> LoadPng(const std::filesystem::path& path);
Status WritePng(const std::filesystem::path& path, const Bitmap& image);

}  // namespace platform
