/*
 * Checks how keyboard keys and a game controller become the game's input. Two tests call the
 * mapping functions directly with key codes and stick values. The third follows the whole path: a
 * virtual controller raises SDL events, KeyFeed handles them, and Input shows the result as the
 * state of a frame. There the order matters, since the events have to be fed before BeginFrame for
 * the checks that follow to see them.
 */
#include "platform/backends/sdl/key_feed.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/input.h"

using namespace platform;

namespace {

TEST(DesktopKeys, KeyboardKeysMapToTheirRoles) {
  struct Case {
    SDL_Keycode key;
    Uint16 modifiers;
    std::optional<Key> role;
  };
  const Case cases[] = {
      {SDLK_LEFT, 0, Key::kLeft},
      {SDLK_a, 0, Key::kLeft},
      {SDLK_RIGHT, 0, Key::kRight},
      {SDLK_d, 0, Key::kRight},
      {SDLK_SPACE, 0, Key::kConfirm},
      {SDLK_RETURN, 0, Key::kConfirm},
      {SDLK_KP_ENTER, 0, Key::kConfirm},
      {SDLK_ESCAPE, 0, Key::kBack},
      {SDLK_TAB, 0, Key::kNext},
      {SDLK_TAB, KMOD_LSHIFT, Key::kPrevious},
      {SDLK_UP, 0, Key::kUp},
      {SDLK_DOWN, 0, Key::kDown},
      {SDLK_q, 0, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyForKeycode(c.key, c.modifiers), c.role) << c.key;
}

TEST(DesktopKeys, TheStickHasADeadZoneAndReachesBothEnds) {
  EXPECT_EQ(StickToAim(0), 0);
  EXPECT_EQ(StickToAim(6000), 0);  // a resting stick drifts
  EXPECT_FLOAT_EQ(StickToAim(32767), 1);
  // The negative end reaches one step further than the positive one, yet the aim must not pass -1.
  EXPECT_FLOAT_EQ(StickToAim(-32768), -1);
  // Half the travel gives about a third of the aim, which fits a scale starting at the edge of the
  // dead zone: with an edge at 8000, (16384 - 8000) / (32767 - 8000) is about 0.34.
  EXPECT_GT(StickToAim(16384), 0.3f);
  EXPECT_LT(StickToAim(16384), 0.4f);
}

// A controller plugged in while the game runs: its stick aims, its south button confirms,
// and letting go of the window's focus lets every key go.
TEST(DesktopKeys, AVirtualControllerAimsAndConfirms) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS), 0) << SDL_GetError();
  Input input;
  {
    // Lives in an inner block so that it is destroyed before SDL's controller support shuts down.
    KeyFeed feed(input);
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test Pad";
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    const auto pump = [&] {
      SDL_GameControllerUpdate();
      SDL_Event event;
      while (SDL_PollEvent(&event)) feed.Handle(event);
      input.BeginFrame();
    };
    pump();  // the device-added event opens it
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    // SDL finds only opened joysticks by instance id, so null here means the feed did not open the
    // device.
    ASSERT_NE(stick, nullptr) << SDL_GetError();

    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    pump();
    EXPECT_FLOAT_EQ(input.AimAxis(), -1);
    EXPECT_TRUE(input.KeyPressed(Key::kConfirm));
    EXPECT_TRUE(input.KeyHeld(Key::kConfirm));
    // A frame without new events: a press lasts one frame, while holding goes on.
    pump();
    EXPECT_FALSE(input.KeyPressed(Key::kConfirm));
    EXPECT_TRUE(input.KeyHeld(Key::kConfirm));

    feed.Cancel();
    // No events are pumped here, so the release comes from Cancel alone; the virtual button and
    // stick are still pushed.
    input.BeginFrame();
    EXPECT_FALSE(input.KeyHeld(Key::kConfirm));
    EXPECT_EQ(input.AimAxis(), 0);
    SDL_JoystickDetachVirtual(device);
    pump();
  }
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

}  // namespace
