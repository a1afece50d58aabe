#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/template.h"
#include "platform/ui/sprite.h"

namespace skidlane {

// A general step strip: it builds `MaxStep` steps from a template when created and swells the
// finished and the new current step when the current step changes. A step's first child
// carries the step image.
class LevelProgressUtils : public platform::Component {
 public:
  static void Fields(platform::FieldSet<LevelProgressUtils>& f);

  bool isInited = false;
  // 0 = still ahead, 1 = current, 2 = done.
  std::vector<platform::ui::Sprite> levelStutas;
  // The template of one step, a resource name ("ui/parts/ProgressStep").
  std::string customSingle;
  int MaxStep = 0;
  float scaleTime = 0;   // 0.2 s when 0
  float scaleRatio = 0;  // 1.2 when 0
  std::vector<platform::SceneObject*> stepGroup;
  int StepLevel = 0;

  void InitStep(int currentIndex, int maxIndex);
  void OnStepChange(int changeIndex, int maxIndex);

  void OnCreate() override;
  std::string CheckFields() const override;

 private:
  int shownCount(int maxIndex) const;
  void setLook(platform::SceneObject& step, int look);
};

}  // namespace skidlane
