#pragma once

namespace skidlane {

// The program's version, as the build sets it.
const char* Version();

}  // namespace skidlane
