#include "platform/render/bitmap.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>

namespace platform {

Color Bitmap::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Result<Bitmap> LoadPng(const std::filesystem::path& path) {
  int width = 0, height = 0, channels = 0;
  stbi_uc* data = stbi_load(path.string().c_str(), &width, &height, &channels, 4);
  if (!data) {
    const char* reason = stbi_failure_reason();
    return Error{path.string() + ": cannot read image (" + (reason ? reason : "unknown") + ")"};
  }
  Bitmap image;
  image.width = width;
  image.height = height;
  image.pixels.assign(data, data + static_cast<std::size_t>(width) * height * 4);
  stbi_image_free(data);
  return image;
}

Status WritePng(const std::filesystem::path& path, const Bitmap& image) {
  if (image.Empty() ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4)
    return Error{path.string() + ": no image to write"};
  stbi_flip_vertically_on_write(0);
  if (!stbi_write_png(path.string().c_str(), image.width, image.height, 4, image.pixels.data(),
                      image.width * 4))
    return Error{path.string() + ": cannot write PNG"};
  return {};
}

}  // namespace platform
