/*
 * Registers the probe and its operations so that layouts can bind them by name.
 */
#include "ui_test_support.h"

namespace testing_support {

SKIDLANE_COMPONENT(UiProbe);
SKIDLANE_UI_ACTION(UiProbe, Hit);
SKIDLANE_UI_ACTION(UiProbe, Page);
SKIDLANE_UI_ACTION(UiProbe, Flag);
SKIDLANE_UI_ACTION(UiProbe, Amount);
SKIDLANE_UI_ACTION(UiProbe, Named);

}  // namespace testing_support
