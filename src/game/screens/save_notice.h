#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/template.h"

namespace platform::ui {
class Text;
}  // namespace platform::ui

namespace skidlane {

// A strip at the top of the screen that tells the player about the save in plain words: once,
// when a damaged save was restored or started over, and for as long as progress cannot be
// written (a full or failing disk), retrying the write every few seconds until it succeeds.
class SaveNotice : public platform::Component {
 public:
  static void Fields(platform::FieldSet<SaveNotice>& f);

  static constexpr float kShowSeconds = 8;
  static constexpr float kRetrySeconds = 2;

  platform::ui::Text* label = nullptr;

  // Builds the strip as the last (topmost) child of `canvas`.
  static SaveNotice& AddTo(platform::SceneObject& canvas);

  void OnActivate() override { OnFrame(); }
  void OnFrame() override;
  std::string CheckFields() const override;

  // What the strip says now; empty when hidden.
  const std::string& Shown() const { return shown_; }

 private:
  void show(const std::string& text);

  std::string shown_;
  std::string once_;       // the damaged-save notice while it lasts
  double once_until_ = 0;  // realtime
  double next_retry_ = 0;  // realtime
};

}  // namespace skidlane
