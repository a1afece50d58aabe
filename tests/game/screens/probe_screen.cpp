#include "probe_screen.h"

#include "platform/core/template.h"

namespace screens_testing {
SKIDLANE_COMPONENT(ProbeScreen);
}
