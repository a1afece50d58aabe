#pragma once

#include "platform/core/engine.h"

namespace skidlane {

// Builds the process-wide objects every scene relies on: the event hub, the audio facade, the
// analytics events, the skin loader and the variant chooser. Install the desktop services
// (platform/services) before calling it.
void BuildPersistentObjects(platform::Engine& engine);

}  // namespace skidlane
