// Dear ImGui over the game's picture, for the debug interface (platform/debug/debug_gui.h).
// Without the library the layer does nothing.
#pragma once

#include <memory>

union SDL_Event;
struct SDL_Window;

namespace platform {

class Engine;

class ImGuiLayer {
 public:
  ImGuiLayer(SDL_Window* window, void* gl_context);
  ~ImGuiLayer();
  ImGuiLayer(const ImGuiLayer&) = delete;
  ImGuiLayer& operator=(const ImGuiLayer&) = delete;

  bool available() const { return available_; }
  // Feeds an event; true when the debug interface takes it (the game must not see it): a
  // press on a debug button and all that follows it until it lifts, mouse or finger.
  bool Handle(const SDL_Event& event, Engine& engine);
  // Paints every drawer into the bound framebuffer.
  void Draw(Engine& engine);

 private:
  bool available_ = false;
};

}  // namespace platform
