#pragma once

#include "platform/core/engine.h"
#include "platform/core/result.h"

namespace skidlane {

// Builds the process-wide objects every scene relies on: the event hub, the audio facade, the
// analytics events, the skin loader and the variant chooser. Install the desktop services
// (platform/services) before calling it.
void BuildPersistentObjects(platform::Engine& engine);

// Builds the game scene: its canvas with the screens, then the camera, the level holder, the
// aim preview and the controller ("Scene/Game"). Nothing is left half-built on error.
platform::Status BuildGameScene(platform::Engine& engine);

// Builds the loading scene the program opens on: its bar fills while the game scene is built
// in slices, one a frame, and the game scene takes over once it is ready.
platform::Status BuildLoadingScene(platform::Engine& engine);

}  // namespace skidlane
