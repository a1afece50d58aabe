// Where the window was when the game last closed: its size and place in screen units while not
// fullscreen, and whether it was fullscreen. Kept in a one-line text file in the data folder
// ("window.txt": "x y width height fullscreen") and put back at the next start on a display that
// is still there.
//
//   std::optional<WindowPlace> last = ReadWindowPlace(dir / "window.txt");
//   WindowPlace place = FitOnDisplays(*last, usable_bounds_of_each_display);
//   ...
//   WriteWindowPlace(dir / "window.txt", place);
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"

namespace platform {

struct PlaceRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PlaceRect&) const = default;
};

struct WindowPlace {
  PlaceRect rect;  // the window's inside, while not fullscreen
  bool fullscreen = false;
  bool operator==(const WindowPlace&) const = default;
};

// "x y width height fullscreen" -> a place; anything else is an error naming the text.
Result<WindowPlace> ParseWindowPlace(std::string_view text);
std::string FormatWindowPlace(const WindowPlace& place);

// Empty when there is no file; a damaged file is reported on stderr and ignored.
std::optional<WindowPlace> ReadWindowPlace(const std::filesystem::path& file);
// Written beside and renamed over, so a crash leaves the old place or the new one.
Status WriteWindowPlace(const std::filesystem::path& file, const WindowPlace& place);

// The place moved and shrunk onto the display it overlaps most (the first display when it
// overlaps none: a monitor unplugged since), so the whole window and its title bar are
// reachable. `displays` are the usable bounds of each display; none leaves the place as it is.
WindowPlace FitOnDisplays(WindowPlace place, const std::vector<PlaceRect>& displays);

}  // namespace platform
