/*
 * Applies the component macro to the probe screen in one source file.
 */
#include "probe_screen.h"

#include "platform/core/template.h"

namespace testing_support {
SKIDLANE_COMPONENT(ProbeScreen);
}
