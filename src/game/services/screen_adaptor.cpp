/*
 * Sets the engine's target frame rate on creation and supplies a fixed list of device models.
 */
#include "game/services/screen_adaptor.h"

#include "platform/core/engine.h"

namespace skidlane {

SKIDLANE_COMPONENT(ScreenAdaptor);

void ScreenAdaptor::Fields(platform::FieldSet<ScreenAdaptor>& f) {
  f.Field("minWith", &ScreenAdaptor::minWith);
}

void ScreenAdaptor::OnCreate() {
  GetEngine().Pacing().target_frame_rate = 60;
}

const std::vector<std::string>& NotTouchHeadDevice::LiuHaiDeviceLst() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const std::vector<std::string> models = {"iPhone10,3", "iPhone10,6"};
  return models;
}

}  // namespace skidlane
