// The immediate-mode debug interface: components add a drawer, and the front-end calls every
// drawer once per drawn frame with a painter. The desktop paints with Dear ImGui when the
// program is started with the developer's flag; otherwise nothing draws and no drawer runs.
//
//   int id = DebugGui::Of(engine).Add([](DebugGuiPainter& gui) {
//     if (gui.Button("next part", {300, 0, 330, 150})) ...;   // pixels from the top-left
//   });
//   DebugGui::Of(engine).Remove(id);
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace platform {

struct GuiRect {
  float x = 0, y = 0;  // top-left corner, pixels from the screen's top-left
  float width = 0, height = 0;
};

class DebugGuiPainter {
 public:
  virtual ~DebugGuiPainter() = default;
  // True in the frame the button is pressed.
  virtual bool Button(std::string_view label, GuiRect rect) = 0;
};

class DebugGui final : public EngineSystem {
 public:
  using Drawer = std::function<void(DebugGuiPainter&)>;

  explicit DebugGui(Engine&) {}
  static DebugGui& Of(Engine& engine) { return engine.System<DebugGui>(); }

  // Set by the front-end that paints; drawers may ask whether anyone will see them.
  bool enabled = false;

  int Add(Drawer drawer);
  void Remove(int id);
  // Runs every drawer on the drawers as they were when the call began.
  void Draw(DebugGuiPainter& painter);
  std::size_t DrawerCount() const { return drawers_.size(); }

  // The front-end asks before the game sees a pointer event (window pixels from the top-left):
  // true when the debug interface takes it. A press on anything drawn in the last frame is
  // taken, and so is everything that finger does until it lifts, so a tap on a debug button
  // never reaches the game; a press that began in the game keeps going to the game.
  enum class PointerPhase { kDown, kMove, kUp };
  bool TakesPointer(PointerPhase phase, Vector2 at);

 private:
  struct Entry {
    int id;
    Drawer drawer;
  };
  std::vector<Entry> drawers_;
  int next_id_ = 1;
  std::vector<GuiRect> drawn_;  // what the last Draw put on the screen
  bool captured_ = false;       // a press on the debug interface has not lifted yet
};

}  // namespace platform
