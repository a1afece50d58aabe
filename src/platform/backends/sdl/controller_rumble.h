// Haptics on the desktop: a medium-impact pulse through the rumble motors of the first game
// controller, looked for again at each pulse, so one plugged in later is found. Without a
// controller a pulse does nothing. Owns its SDL game-controller subsystem.
//
//   std::unique_ptr<Haptics> haptics = std::make_unique<ControllerRumble>();
//   haptics->MediumImpact();
#pragma once

#include <cstdint>

#include "platform/haptics/haptics.h"

struct _SDL_GameController;

namespace platform {

class ControllerRumble final : public Haptics {
 public:
  static constexpr std::uint16_t kMediumStrength = 0x6000;  // of 0xffff, on both motors
  static constexpr std::uint32_t kMediumMilliseconds = 45;

  ControllerRumble();
  ~ControllerRumble() override;
  ControllerRumble(const ControllerRumble&) = delete;
  ControllerRumble& operator=(const ControllerRumble&) = delete;

  void MediumImpact() override;
  bool HasController();

 private:
  bool ready_ = false;
  _SDL_GameController* controller_ = nullptr;
};

}  // namespace platform
