#include "game/levels/markers.h"

#include "platform/core/template.h"

namespace skidlane {

SKIDLANE_COMPONENT(IntractObjectScript);
SKIDLANE_COMPONENT(BorderScript);
SKIDLANE_COMPONENT(RampScript);
SKIDLANE_COMPONENT(SnowGroundScript);
SKIDLANE_COMPONENT(OutLineScript);

}  // namespace skidlane
