// Phone screens to emulate (`skidlane --device iphone-x`): size, safe area, notch and model
// identifier of real devices in portrait, in their own pixels.
//
//   Result<DeviceInfo> phone = FindDevicePreset("iphone-x");   // error lists the known names
//   DeviceInfo shown = FitDeviceToScreen(*phone, {563, 1218});  // the same phone, half size
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"
#include "platform/device/device.h"

namespace platform {

struct DevicePreset {
  std::string name;         // as typed after --device
  std::string description;  // one line for --help
  DeviceInfo info;
};

// Every preset, in the order --help lists them.
const std::vector<DevicePreset>& DevicePresets();

// The preset of that name; an unknown name is an error naming every known one.
Result<DeviceInfo> FindDevicePreset(std::string_view name);

// "iphone-se, iphone-x, pixel-5, tablet"
std::string DevicePresetNames();

// The device drawn on a screen of another size: the safe area and the notch scale with it,
// axis by axis, so a phone shown in a smaller window keeps its proportions.
DeviceInfo FitDeviceToScreen(const DeviceInfo& device, Vector2 screen_size);

// The largest size of the device's shape that fits inside `bounds`, whole pixels, never larger
// than the device itself.
Vector2 FitInside(Vector2 device_size, Vector2 bounds);

}  // namespace platform
