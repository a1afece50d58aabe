#include "platform/device/device_presets.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

DeviceInfo Phone(std::string model, Vector2 screen, ScreenRect safe, ScreenRect notch) {
  DeviceInfo info = PlainDevice(screen, std::move(model));
  if (!safe.Empty()) info.safe_area = safe;
  info.notch = notch;
  return info;
}

std::vector<DevicePreset> MakePresets() {
  // Insets as the phones report them in portrait: the iPhone X keeps 132 px free at the top
  // (notch and status bar) and 102 px at the bottom (home indicator); the Pixel 5's camera
  // hole sits in the top-left corner under a 136 px status bar.
  return {
      {"iphone-se", "iPhone SE, 750 x 1334, no notch", Phone("iPhone12,8", {750, 1334}, {}, {})},
      {"iphone-x", "iPhone X, 1125 x 2436, notch and home indicator",
       Phone("iPhone10,3", {1125, 2436}, {0, 102, 1125, 2202}, {249, 2346, 627, 90})},
      {"pixel-5", "Pixel 5, 1080 x 2340, camera hole",
       Phone("Pixel 5", {1080, 2340}, {0, 0, 1080, 2204}, {30, 2220, 90, 90})},
      {"tablet", "iPad, 1536 x 2048, no notch", Phone("iPad7,5", {1536, 2048}, {}, {})},
  };
}

}  // namespace

const std::vector<DevicePreset>& DevicePresets() {
  static const std::vector<DevicePreset> presets = MakePresets();
  return presets;
}

std::string DevicePresetNames() {
  std::string names;
  for (const DevicePreset& preset : DevicePresets()) {
    if (!names.empty()) names += ", ";
    names += preset.name;
  }
  return names;
}

Result<DeviceInfo> FindDevicePreset(std::string_view name) {
  for (const DevicePreset& preset : DevicePresets())
    if (preset.name == name) return preset.info;
  return Error{"unknown device '" + std::string(name) + "'; known devices: " + DevicePresetNames()};
}

DeviceInfo FitDeviceToScreen(const DeviceInfo& device, Vector2 screen_size) {
  if (!(device.screen_size.x > 0 && device.screen_size.y > 0)) return device;
  const Vector2 scale = screen_size / device.screen_size;
  const auto fit = [&](const ScreenRect& r) {
    return ScreenRect{r.x * scale.x, r.y * scale.y, r.width * scale.x, r.height * scale.y};
  };
  DeviceInfo fitted = device;
  fitted.screen_size = screen_size;
  fitted.safe_area = fit(device.safe_area);
  fitted.notch = fit(device.notch);
  return fitted;
}

Vector2 FitInside(Vector2 device_size, Vector2 bounds) {
  if (!(device_size.x > 0 && device_size.y > 0)) return device_size;
  const float scale = std::min({1.0f, bounds.x / device_size.x, bounds.y / device_size.y});
  // Rounded, so that the side that limits the scale comes out exactly at its bound.
  const Vector2 size = glm::min(glm::round(device_size * scale), glm::floor(bounds));
  return glm::max(size, Vector2(1));
}

}  // namespace platform
