// A device that says what it was told, for headless runs and tests:
//   services.SetDevice(std::make_unique<FixedDevice>(*FindDevicePreset("iphone-x")));
// HeadlessRunner::SetDevice does that and sets the input's screen size to match.
#pragma once

#include <utility>

#include "platform/device/device.h"

namespace platform {

class FixedDevice final : public Device {
 public:
  explicit FixedDevice(DeviceInfo info) : info_(std::move(info)) {}
  DeviceInfo Info() const override { return info_; }
  void Set(DeviceInfo info) { info_ = std::move(info); }

 private:
  DeviceInfo info_;
};

}  // namespace platform
