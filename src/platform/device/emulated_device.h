// The device a window stands for: a phone preset shown at the window's size (its safe area
// and notch scaled with it), or a plain screen of the window's size. The front-end sets the
// size every frame, before the game reads it.
//
//   auto device = std::make_unique<EmulatedDevice>(FindDevicePreset("iphone-x").value());
//   device->SetScreenSize({563, 1218});
//   device->Info().safe_area;   // {0, 51, 563, 1102}
#pragma once

#include <optional>

#include "platform/device/device.h"

namespace platform {

class EmulatedDevice final : public Device {
 public:
  // Without a phone, the model identifier is "desktop".
  explicit EmulatedDevice(std::optional<DeviceInfo> phone = std::nullopt);

  void SetScreenSize(Vector2 pixels) { screen_size_ = pixels; }
  DeviceInfo Info() const override;
  const std::optional<DeviceInfo>& Phone() const { return phone_; }

 private:
  std::optional<DeviceInfo> phone_;
  Vector2 screen_size_;
};

}  // namespace platform
