#include "platform/backends/sdl/window_place.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace platform {
namespace {

// Smaller than this and the game cannot be played; larger is a damaged file.
constexpr int kMinSide = 64, kMaxSide = 16384, kMaxCoordinate = 1 << 20;

long long Overlap(const PlaceRect& a, const PlaceRect& b) {
  const long long w =
      std::min<long long>(a.x + a.width, b.x + b.width) - std::max<long long>(a.x, b.x);
  const long long h =
      std::min<long long>(a.y + a.height, b.y + b.height) - std::max<long long>(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

}  // namespace

Result<WindowPlace> ParseWindowPlace(std::string_view text) {
  std::istringstream in{std::string(text)};
  WindowPlace place;
  int fullscreen = -1;
  std::string rest;
  const auto bad = [&](const std::string& why) {
    return Error{"window place '" + std::string(text) + "' " + why};
  };
  if (!(in >> place.rect.x >> place.rect.y >> place.rect.width >> place.rect.height >>
        fullscreen) ||
      (in >> rest))
    return bad("is not 'x y width height fullscreen'");
  if (fullscreen != 0 && fullscreen != 1) return bad("has fullscreen other than 0 or 1");
  const PlaceRect& r = place.rect;
  if (r.width < kMinSide || r.height < kMinSide || r.width > kMaxSide || r.height > kMaxSide)
    return bad("has a side outside " + std::to_string(kMinSide) + ".." + std::to_string(kMaxSide));
  if (std::abs(r.x) > kMaxCoordinate || std::abs(r.y) > kMaxCoordinate)
    return bad("lies too far off any screen");
  place.fullscreen = fullscreen == 1;
  return place;
}

std::string FormatWindowPlace(const WindowPlace& place) {
  const PlaceRect& r = place.rect;
  return std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.width) + " " +
         std::to_string(r.height) + " " + (place.fullscreen ? "1" : "0") + "\n";
}

std::optional<WindowPlace> ReadWindowPlace(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return std::nullopt;
  std::string line;
  std::getline(in, line);
  Result<WindowPlace> place = ParseWindowPlace(line);
  if (!place) {
    std::fprintf(stderr, "skidlane: %s: %s; the window opens at its usual size\n", file.c_str(),
                 place.error().c_str());
    return std::nullopt;
  }
  return *place;
}

Status WriteWindowPlace(const std::filesystem::path& file, const WindowPlace& place) {
  std::filesystem::path temporary = file;
  temporary += ".new";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << FormatWindowPlace(place);
    out.close();
    if (!out) return Error{temporary.string() + ": cannot write the window's place"};
  }
  std::error_code failed;
  std::filesystem::rename(temporary, file, failed);
  if (failed)
    return Error{file.string() + ": cannot keep the window's place (" + failed.message() + ")"};
  return Status::Ok();
}

WindowPlace FitOnDisplays(WindowPlace place, const std::vector<PlaceRect>& displays) {
  if (displays.empty()) return place;
  const PlaceRect* best = &displays.front();
  long long most = 0;
  for (const PlaceRect& display : displays)
    if (const long long overlap = Overlap(place.rect, display); overlap > most) {
      most = overlap;
      best = &display;
    }
  PlaceRect& r = place.rect;
  r.width = std::clamp(r.width, kMinSide, std::max(best->width, kMinSide));
  r.height = std::clamp(r.height, kMinSide, std::max(best->height, kMinSide));
  if (most == 0) {  // off every display: centred on the first
    r.x = best->x + (best->width - r.width) / 2;
    r.y = best->y + (best->height - r.height) / 2;
  }
  r.x = std::clamp(r.x, best->x, std::max(best->x, best->x + best->width - r.width));
  r.y = std::clamp(r.y, best->y, std::max(best->y, best->y + best->height - r.height));
  return place;
}

}  // namespace platform
