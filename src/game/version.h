#pragma once

#include <string>

namespace skidlane {

// The program's version, as the build sets it.
const char* Version();
// The source revision the program was built from (`git describe`), "unknown" without git.
const char* Revision();
// "skidlane 0.1.0 (revision v0.1-12-gabc1234)": what --version prints and the log opens with.
std::string VersionLine();

}  // namespace skidlane
