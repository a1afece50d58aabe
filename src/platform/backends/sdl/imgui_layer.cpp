#include "platform/backends/sdl/imgui_layer.h"

#include <SDL.h>

#include <string>

#include "platform/debug/debug_gui.h"

#if __has_include(<imgui.h>)
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#define SKIDLANE_IMGUI 1
#endif

namespace platform {

#ifdef SKIDLANE_IMGUI
namespace {

class ImGuiPainter final : public DebugGuiPainter {
 public:
  bool Button(std::string_view label, GuiRect rect) override {
    const std::string name(label);
    ImGui::SetNextWindowPos({rect.x, rect.y});
    ImGui::SetNextWindowSize({rect.width, rect.height});
    ImGui::Begin(("##" + name).c_str(), nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove);
    const bool pressed = ImGui::Button(name.c_str(), ImGui::GetContentRegionAvail());
    ImGui::End();
    return pressed;
  }
};

}  // namespace

ImGuiLayer::ImGuiLayer(SDL_Window* window, void* gl_context) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // nothing written next to the program
  ImGui::StyleColorsDark();
  available_ =
      ImGui_ImplSDL2_InitForOpenGL(window, gl_context) && ImGui_ImplOpenGL3_Init("#version 330");
}

ImGuiLayer::~ImGuiLayer() {
  if (available_) {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
  }
  ImGui::DestroyContext();
}

bool ImGuiLayer::Handle(const SDL_Event& event, Engine& engine) {
  if (!available_) return false;
  ImGui_ImplSDL2_ProcessEvent(&event);
  // ImGui's own wish to capture the mouse is decided at its last frame, from where the mouse
  // was then: a click (or a finger) that lands on a button without hovering first would slip
  // through. The buttons drawn last frame decide instead.
  using Phase = DebugGui::PointerPhase;
  DebugGui& gui = DebugGui::Of(engine);
  const ImVec2 size = ImGui::GetIO().DisplaySize;
  // The mouse events SDL makes up from a finger: the finger's own events decide.
  if ((event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) &&
      event.button.which == SDL_TOUCH_MOUSEID)
    return false;
  if (event.type == SDL_MOUSEMOTION && event.motion.which == SDL_TOUCH_MOUSEID) return false;
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button != SDL_BUTTON_LEFT) return false;
      return gui.TakesPointer(
          Phase::kDown, {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT) return false;
      return gui.TakesPointer(
          Phase::kUp, {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
    case SDL_MOUSEMOTION:
      return gui.TakesPointer(
          Phase::kMove, {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
    case SDL_FINGERDOWN:
      return gui.TakesPointer(Phase::kDown, {event.tfinger.x * size.x, event.tfinger.y * size.y});
    case SDL_FINGERMOTION:
      return gui.TakesPointer(Phase::kMove, {event.tfinger.x * size.x, event.tfinger.y * size.y});
    case SDL_FINGERUP:
      return gui.TakesPointer(Phase::kUp, {event.tfinger.x * size.x, event.tfinger.y * size.y});
    case SDL_MOUSEWHEEL:
      return ImGui::GetIO().WantCaptureMouse;
    default:
      return false;
  }
}

void ImGuiLayer::Draw(Engine& engine) {
  if (!available_) return;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  ImGuiPainter painter;
  DebugGui::Of(engine).Draw(painter);
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

#else

ImGuiLayer::ImGuiLayer(SDL_Window*, void*) {}
ImGuiLayer::~ImGuiLayer() = default;
bool ImGuiLayer::Handle(const SDL_Event&, Engine&) {
  return false;
}
void ImGuiLayer::Draw(Engine&) {}

#endif

}  // namespace platform
