#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/template.h"

namespace platform::ui {
class Graphic;
}  // namespace platform::ui

namespace skidlane {

// Keeps the CanvasGroup on its object as opaque as `source` (an image or a text), so a panel's
// contents fade with the panel's own picture. Follows every frame.
class AlphaFollow : public platform::Component {
 public:
  static void Fields(platform::FieldSet<AlphaFollow>& f);

  platform::ui::Graphic* source = nullptr;

  void OnActivate() override { follow(); }
  void OnFrame() override { follow(); }
  std::string CheckFields() const override;

 private:
  void follow();
};

}  // namespace skidlane
