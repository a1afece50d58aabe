/*
 * Supplies the build's version and joins it with the revision.
 */
#include "game/version.h"

namespace skidlane {

const char* Version() {
  return SKIDLANE_VERSION;
}

std::string VersionLine() {
  return std::string("skidlane ") + Version() + " (revision " + Revision() + ")";
}

}  // namespace skidlane
