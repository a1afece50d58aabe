#include "platform/device/emulated_device.h"

#include "platform/device/device_presets.h"

namespace platform {

EmulatedDevice::EmulatedDevice(std::optional<DeviceInfo> phone)
    : phone_(std::move(phone)), screen_size_(phone_ ? phone_->screen_size : Vector2(1080, 1920)) {}

DeviceInfo EmulatedDevice::Info() const {
  return phone_ ? FitDeviceToScreen(*phone_, screen_size_) : PlainDevice(screen_size_, "desktop");
}

}  // namespace platform
