// The notch-size plug-in: asked once, it answers later whether the screen has a notch and,
// if so, the notch's rectangle (pixels from the top-left corner). The answer may come on
// another thread; callers hand it to the main thread themselves.
//
//   RequestNotchSize(device, [](bool has_notch, NotchScreen notch) { ... });
//
// The desktop and headless runs answer from the device (the --device preset's notch) at once.
#pragma once

#include <functional>

#include "platform/device/device.h"

namespace platform {

struct NotchScreen {
  int left = 0, right = 0, top = 0, bottom = 0;
};

using NotchAnswer = std::function<void(bool has_notch, NotchScreen notch)>;

// The notch of `info` in the plug-in's terms: edges from the screen's left and top, rounded.
NotchScreen NotchOf(const DeviceInfo& info);

void RequestNotchSize(const Device& device, const NotchAnswer& answer);

}  // namespace platform
