// Keyboard and game-controller events become the game's keys and aim stick:
//   arrows or A/D/W/S      -> left, right, up, down     space, enter -> confirm
//   escape                 -> back                      tab / shift+tab -> next / previous
//   controller D-pad       -> left, right, up, down     south button (A) -> confirm
//   east button (B), start -> back                      left stick sideways -> aim stick
// Controllers plugged in before or during the run are opened as they appear.
#pragma once

#include <SDL.h>

#include <optional>
#include <vector>

#include "platform/core/input.h"

namespace platform {

std::optional<Key> KeyForKeycode(SDL_Keycode key, Uint16 modifiers);
std::optional<Key> KeyForControllerButton(Uint8 button);
// A stick axis (-32768..32767) as -1..1, 0 inside the dead zone, scaled so the full range
// starts at its edge.
float StickToAim(Sint16 value);

class KeyFeed {
 public:
  explicit KeyFeed(Input& input);
  ~KeyFeed();
  KeyFeed(const KeyFeed&) = delete;
  KeyFeed& operator=(const KeyFeed&) = delete;

  void Handle(const SDL_Event& event);
  // Keys let go and the stick centred, as when the window loses the focus.
  void Cancel();

 private:
  void Open(int device_index);

  Input& input_;
  bool controllers_ = false;
  std::vector<SDL_GameController*> open_;
  std::vector<Key> held_;
};

}  // namespace platform
