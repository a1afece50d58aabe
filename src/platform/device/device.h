// The phone the game runs on, as far as the screens care: its screen size, the safe area that
// notches and rounded corners leave free, the notch itself, and the model identifier.
//
//   const DeviceInfo info = Services::Current().GetDevice().Info();
//   if (info.HasNotch()) ... info.safe_area ...          // pixels, origin bottom-left
//
// Every rectangle is in screen pixels with the origin at the bottom-left corner, like the
// pointer. Backends provide the Device (services own it): the desktop follows its window and
// the --device preset; headless runs report the input's screen size until a test installs a
// FixedDevice (fixed_device.h). Presets of real phones: device_presets.h.
#pragma once

#include <string>

#include "platform/core/math.h"

namespace platform {

struct ScreenRect {
  float x = 0, y = 0;  // bottom-left corner, pixels
  float width = 0, height = 0;

  float Top() const { return y + height; }
  float Right() const { return x + width; }
  bool Empty() const { return !(width > 0) || !(height > 0); }
  bool operator==(const ScreenRect&) const = default;
};

struct DeviceInfo {
  std::string model_id;    // "iPhone10,3", "Pixel 5"; the desktop says "desktop"
  Vector2 screen_size{0};  // pixels
  ScreenRect safe_area;    // where content may go; the whole screen when nothing cuts in
  ScreenRect notch;        // the cut-out at the top edge (a notch or a camera hole); empty: none

  bool HasNotch() const { return !notch.Empty(); }
  // How far the cut-out reaches down from the top edge, pixels; 0 without one.
  float NotchHeight() const { return HasNotch() ? screen_size.y - notch.y : 0; }
  bool operator==(const DeviceInfo&) const = default;
};

// A screen without cut-outs: the safe area is the whole screen.
DeviceInfo PlainDevice(Vector2 screen_size, std::string model_id);

class Device {
 public:
  virtual ~Device() = default;
  virtual DeviceInfo Info() const = 0;
};

}  // namespace platform
