/*
 * Adjusts the camera once, in OnCreate, to the screen's shape: the field of view is multiplied by
 * the scale and the local position divided by it. The resulting angle is kept in engine state,
 * where AutoFieldOfView hands out a reference to it; until then it reads 60.
 */
#include "game/gameplay/main_camera_auto_fix.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/template.h"
#include "platform/render/camera.h"

namespace skidlane {

SKIDLANE_COMPONENT(MainCameraAutoFix);

namespace {
struct AutoField {
  float value = 60;
};
}  // namespace

float& MainCameraAutoFix::AutoFieldOfView() {
  return platform::Engine::Current().State<AutoField>().value;
}

float MainCameraAutoFix::ScaleFor(float width, float height) {
  float h = static_cast<float>(ManualHeight);
  // For 1080 x 2400 the ratio 2.22 exceeds 1.78, so h = 720 / 1080 * 2400 = 1600 and the scale is
  // 1600 / 1280 = 1.25.
  if (height / width > static_cast<float>(ManualHeight) / ManualWidth)
    h = std::nearbyint(static_cast<float>(ManualWidth) / width * height);  // halves to even
  return h / static_cast<float>(ManualHeight);
}

void MainCameraAutoFix::OnCreate() {
  const platform::Vector2 screen = GetEngine().GetInput().ScreenSize();
  const float scale = ScaleFor(screen.x, screen.y);
  if (platform::Camera* camera = Object().GetComponent<platform::Camera>()) {
    camera->field_of_view *= scale;
    AutoFieldOfView() = camera->field_of_view;
  }
  platform::Transform& transform = GetTransform();
  transform.SetLocalPosition(transform.LocalPosition() / scale);
}

}  // namespace skidlane
