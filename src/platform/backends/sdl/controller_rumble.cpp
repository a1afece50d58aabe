/*
 * Opens the first game controller SDL lists when a pulse needs one, and keeps it until it is
 * detached.
 */
#include "platform/backends/sdl/controller_rumble.h"

#include <SDL.h>

namespace platform {

ControllerRumble::ControllerRumble() : ready_(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {}

ControllerRumble::~ControllerRumble() {
  // The controller is closed while its subsystem is still up.
  if (controller_) SDL_GameControllerClose(controller_);
  if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool ControllerRumble::HasController() {
  if (!ready_) return false;
  if (controller_ && SDL_GameControllerGetAttached(controller_)) return true;
  if (controller_) {
    SDL_GameControllerClose(controller_);
    controller_ = nullptr;
  }
  // Refreshes SDL's view of the devices, so the search does not depend on an event loop.
  SDL_GameControllerUpdate();
  for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i)
    if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
  return controller_ != nullptr;
}

void ControllerRumble::MediumImpact() {
  if (HasController())
    SDL_GameControllerRumble(controller_, kMediumStrength, kMediumStrength, kMediumMilliseconds);
}

}  // namespace platform
