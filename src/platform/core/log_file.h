// The program's log kept on disk: everything it writes to stderr also goes, line by line as it
// is written, to a file in the state folder ($XDG_STATE_HOME/skidlane, else
// ~/.local/state/skidlane). Each run starts a new skidlane.log; the runs before it move to
// skidlane.1.log, skidlane.2.log, ..., and the oldest beyond `keep` is dropped. A small copying
// process stays behind the program, so the last lines before a crash reach the file too.
//
//   if (Result<std::filesystem::path> log = StartLogFile(StateDirectory().value(), 5); !log)
//     std::fprintf(stderr, "skidlane: %s\n", log.error().c_str());  // runs on without one
//
// Call it early, before any thread starts (it forks).
#pragma once

#include <filesystem>

#include "platform/core/result.h"

namespace platform {

// $XDG_STATE_HOME/skidlane (an absolute $XDG_STATE_HOME only), else ~/.local/state/skidlane;
// created with its parents. The error says which folder could not be made.
Result<std::filesystem::path> StateDirectory();

// Rotates the earlier runs' logs in `folder` and sends stderr to the terminal (or wherever it
// went) and to `folder`/skidlane.log. Returns that file's path.
Result<std::filesystem::path> StartLogFile(const std::filesystem::path& folder, int keep);

}  // namespace platform
