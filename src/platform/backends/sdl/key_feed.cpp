#include "platform/backends/sdl/key_feed.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {
constexpr float kDeadZone = 0.25f;  // of the stick's travel: resting sticks drift this far
}  // namespace

std::optional<Key> KeyForKeycode(SDL_Keycode key, Uint16 modifiers) {
  switch (key) {
    case SDLK_LEFT:
    case SDLK_a:
      return Key::kLeft;
    case SDLK_RIGHT:
    case SDLK_d:
      return Key::kRight;
    case SDLK_UP:
    case SDLK_w:
      return Key::kUp;
    case SDLK_DOWN:
    case SDLK_s:
      return Key::kDown;
    case SDLK_SPACE:
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::kConfirm;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::kBack;
    case SDLK_TAB:
      return (modifiers & KMOD_SHIFT) ? Key::kPrevious : Key::kNext;
    default:
      return std::nullopt;
  }
}

std::optional<Key> KeyForControllerButton(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return Key::kLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return Key::kRight;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return Key::kUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return Key::kDown;
    case SDL_CONTROLLER_BUTTON_A:
      return Key::kConfirm;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_START:
      return Key::kBack;
    default:
      return std::nullopt;
  }
}

float StickToAim(Sint16 value) {
  const float x = std::max(static_cast<float>(value) / 32767.0f, -1.0f);
  if (std::abs(x) < kDeadZone) return 0;
  return std::copysign((std::abs(x) - kDeadZone) / (1 - kDeadZone), x);
}

KeyFeed::KeyFeed(Input& input)
    : input_(input), controllers_(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
  // Controllers already plugged in arrive as device-added events too.
}

KeyFeed::~KeyFeed() {
  for (SDL_GameController* controller : open_) SDL_GameControllerClose(controller);
  if (controllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void KeyFeed::Open(int device_index) {
  if (!controllers_ || !SDL_IsGameController(device_index)) return;
  if (SDL_GameController* controller = SDL_GameControllerOpen(device_index))
    open_.push_back(controller);
}

void KeyFeed::Handle(const SDL_Event& event) {
  const auto feed = [this](Key key, bool down, bool repeat, InputSource source) {
    input_.FeedKey(key, down, repeat, source);
    if (down) {
      if (std::find(held_.begin(), held_.end(), key) == held_.end()) held_.push_back(key);
    } else {
      std::erase(held_, key);
    }
  };
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (const std::optional<Key> key = KeyForKeycode(event.key.keysym.sym, event.key.keysym.mod))
        feed(*key, event.type == SDL_KEYDOWN, event.key.repeat != 0, InputSource::kKeyboard);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (const std::optional<Key> key = KeyForControllerButton(event.cbutton.button))
        feed(*key, event.type == SDL_CONTROLLERBUTTONDOWN, false, InputSource::kController);
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
        input_.FeedAimAxis(StickToAim(event.caxis.value));
      break;
    case SDL_CONTROLLERDEVICEADDED:
      Open(event.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      for (auto it = open_.begin(); it != open_.end(); ++it) {
        SDL_Joystick* stick = SDL_GameControllerGetJoystick(*it);
        if (stick && SDL_JoystickInstanceID(stick) == event.cdevice.which) {
          SDL_GameControllerClose(*it);
          open_.erase(it);
          input_.FeedAimAxis(0);
          break;
        }
      }
      break;
    default:
      break;
  }
}

void KeyFeed::Cancel() {
  for (Key key : held_) input_.FeedKey(key, false);
  held_.clear();
  input_.FeedAimAxis(0);
}

}  // namespace platform
