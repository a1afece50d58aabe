#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/template.h"

namespace platform {
class Camera;
class Rigidbody;
}  // namespace platform
namespace platform::ui {
class Image;
}

namespace skidlane {

class SupriseGift;

// A developer's trial bench: a "next part" debug button that sends the component's object
// across, and a tap that shows the surprise gift box. The debug button exists only when the
// program is started with the developer's debug interface.
class TestForGame : public platform::Component {
 public:
  static void Fields(platform::FieldSet<TestForGame>& f);

  platform::Rigidbody* thisChe = nullptr;
  std::vector<platform::SceneObject*> picks;
  platform::Camera* _camera = nullptr;
  // The ground-painting trial's settings; nothing calls its routines.
  std::string _drawShader;
  float _brushSize = 0;
  float _brushStrength = 0;
  platform::ui::Image* showImage = nullptr;
  platform::SceneObject* player = nullptr;
  SupriseGift* baoxiang = nullptr;

  // The debug button's press.
  void OnNextPart();

  void OnActivate() override;
  void OnDeactivate() override;
  void OnFrame() override;

 private:
  int drawer_ = 0;
};

}  // namespace skidlane
