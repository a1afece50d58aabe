#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/template.h"

namespace platform::ui {
class Image;
class Text;
}  // namespace platform::ui

namespace skidlane {

// One scene on the scene map: its name, and the images that mark it as finished.
class SceneSingle : public platform::Component {
 public:
  static void Fields(platform::FieldSet<SceneSingle>& f);

  std::vector<platform::ui::Image*> CompleteImageLst;
  platform::ui::Text* name = nullptr;
  platform::Color fadeColor{1, 1, 1, 0};

  void Complete();
  void DoComplete(float delayTime, std::function<void()> callback);
  void NoComplete();
  void DoCurrent(float delayTime);

  std::string CheckFields() const override;
};

}  // namespace skidlane
