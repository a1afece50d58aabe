#pragma once

#include <functional>

#include "platform/core/component.h"

namespace platform {
class Camera;
}

namespace skidlane {

// Field-of-view pulses and the failure shake of the game camera.
class CameraAnimation : public platform::Component {
 public:
  static CameraAnimation* Instance();

  void FieldMove();
  void FieldStop();
  void FieldScaler();
  void ShakeRotation();

  void OnCreate() override;
  void OnDestroy() override;

 private:
  platform::Camera* camera() const;
  void tweenField(float target, float duration, std::function<void()> done = {});
};

}  // namespace skidlane
