#include "platform/device/device.h"

namespace platform {

DeviceInfo PlainDevice(Vector2 screen_size, std::string model_id) {
  DeviceInfo info;
  info.model_id = std::move(model_id);
  info.screen_size = screen_size;
  info.safe_area = {0, 0, screen_size.x, screen_size.y};
  return info;
}

}  // namespace platform
