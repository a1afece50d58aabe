#pragma once

#include "platform/core/engine.h"

namespace skidlane {

// Builds the process-wide objects every scene relies on (the event hub, ...).
void BuildPersistentObjects(platform::Engine& engine);

}  // namespace skidlane
