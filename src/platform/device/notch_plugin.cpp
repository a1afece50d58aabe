#include "platform/device/notch_plugin.h"

#include <cmath>

namespace platform {

NotchScreen NotchOf(const DeviceInfo& info) {
  if (!info.HasNotch()) return {};
  const float height = info.screen_size.y;
  // The device keeps its rectangles from the bottom-left corner; the plug-in counts from the top.
  return {static_cast<int>(std::lround(info.notch.x)),
          static_cast<int>(std::lround(info.notch.Right())),
          static_cast<int>(std::lround(height - info.notch.Top())),
          static_cast<int>(std::lround(height - info.notch.y))};
}

void RequestNotchSize(const Device& device, const NotchAnswer& answer) {
  const DeviceInfo info = device.Info();
  answer(info.HasNotch(), NotchOf(info));
}

}  // namespace platform
