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

 private:
  struct Entry {
    int id;
    Drawer drawer;
  };
  std::vector<Entry> drawers_;
  int next_id_ = 1;
};

}  // namespace platform
