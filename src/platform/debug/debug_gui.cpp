#include "platform/debug/debug_gui.h"

#include <algorithm>

namespace platform {

int DebugGui::Add(Drawer drawer) {
  drawers_.push_back({next_id_, std::move(drawer)});
  return next_id_++;
}

void DebugGui::Remove(int id) {
  std::erase_if(drawers_, [id](const Entry& entry) { return entry.id == id; });
}

namespace {

// Passes each call on and keeps the rectangles drawn.
class RecordingPainter final : public DebugGuiPainter {
 public:
  RecordingPainter(DebugGuiPainter& inner, std::vector<GuiRect>& drawn)
      : inner_(inner), drawn_(drawn) {}
  bool Button(std::string_view label, GuiRect rect) override {
    drawn_.push_back(rect);
    return inner_.Button(label, rect);
  }

 private:
  DebugGuiPainter& inner_;
  std::vector<GuiRect>& drawn_;
};

}  // namespace

void DebugGui::Draw(DebugGuiPainter& painter) {
  drawn_.clear();
  RecordingPainter recording(painter, drawn_);
  const std::vector<Entry> snapshot = drawers_;
  for (const Entry& entry : snapshot)
    if (std::any_of(drawers_.begin(), drawers_.end(),
                    [&](const Entry& e) { return e.id == entry.id; }))
      entry.drawer(recording);
}

bool DebugGui::TakesPointer(PointerPhase phase, Vector2 at) {
  switch (phase) {
    case PointerPhase::kDown:
      captured_ =
          enabled && std::any_of(drawn_.begin(), drawn_.end(), [at](const GuiRect& r) {
            return at.x >= r.x && at.x < r.x + r.width && at.y >= r.y && at.y < r.y + r.height;
          });
      return captured_;
    case PointerPhase::kMove:
      return captured_;
    case PointerPhase::kUp: {
      const bool taken = captured_;
      captured_ = false;
      return taken;
    }
  }
  return false;
}

}  // namespace platform
