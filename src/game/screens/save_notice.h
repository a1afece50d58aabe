#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/template.h"

namespace platform {
class Engine;
}  // namespace platform

namespace platform::ui {
class Text;
}  // namespace platform::ui

namespace skidlane {

// A strip at the top of the screen that tells the player about the save in plain words: for a
// while, when a damaged save was restored or started over; for as long as progress cannot be
// written (a full or failing disk, a save that cannot be opened, retried every few seconds
// until it works) or another running game holds the save.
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

  // At exit: progress not yet on the device gets one more try; what is still unsaved after it
  // is told in the returned words (empty when everything is saved).
  static std::string UnsavedAtExit(platform::Engine& engine);
  // Why the game cannot start on this save: another running game holds it.
  static std::string SaveInUseAtStart(platform::Engine& engine, const std::string& folder);

 private:
  void show(const std::string& text);

  std::string shown_;
  std::string once_;       // the damaged-save notice while it lasts
  double once_until_ = 0;  // realtime
  double next_retry_ = 0;  // realtime
};

}  // namespace skidlane
