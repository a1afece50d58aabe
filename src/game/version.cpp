#include "game/version.h"

namespace skidlane {

const char* Version() {
  return SKIDLANE_VERSION;
}

}  // namespace skidlane
