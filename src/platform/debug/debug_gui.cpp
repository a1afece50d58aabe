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

void DebugGui::Draw(DebugGuiPainter& painter) {
  const std::vector<Entry> snapshot = drawers_;
  for (const Entry& entry : snapshot)
    if (std::any_of(drawers_.begin(), drawers_.end(),
                    [&](const Entry& e) { return e.id == entry.id; }))
      entry.drawer(painter);
}

}  // namespace platform
