#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/sequence.h"
#include "platform/core/template.h"
#include "platform/ui/sprite.h"

namespace platform::ui {
class Image;
}  // namespace platform::ui

namespace skidlane {

// The level strip of the progress step: one step per level of the scene, done / next / ahead,
// an extra icon on the chest, coin and boss steps, the scene's icon beside it, and a small wave
// every 2 s once shown. Each step child carries an Image; a special step's first child is its
// icon, with its own CanvasGroup.
class LevelProgress : public platform::Component {
 public:
  static void Fields(platform::FieldSet<LevelProgress>& f);

  // 0 = still ahead, 1 = next level, 2 = done.
  std::vector<platform::ui::Sprite> LevelStatus;
  platform::SceneObject* stepGroup = nullptr;
  platform::ui::Image* Icon = nullptr;
  std::vector<platform::ui::Sprite> iconSprites;
  int StepLevel = 0;
  int MaxStep = 10;
  platform::SequenceHandle idleCoro;

  // Called while the level just won is still current.
  void Init();
  void Show();

  std::string CheckFields() const override;

  // Chest, coin, chest and boss steps, in this order.
  static constexpr int kSpecialSteps[] = {3, 5, 7, 9};

 private:
  platform::Sequence wave();
  platform::SceneObject* specialIcon(int step) const;
};

}  // namespace skidlane
