/*
 * Checks the two scripts that change the camera's view: one fits it to the screen's shape, the
 * other plays short pulses that must end where they began. The screen size, and the camera's
 * position and field of view, are set before the fitting script is added, because its results are
 * read straight afterwards. Pulses are checked by letting the headless runner advance the time
 * between readings.
 */
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include "game/gameplay/camera_animation.h"
#include "game/gameplay/main_camera_auto_fix.h"
#include "platform/backends/headless/headless.h"
#include "platform/core/engine.h"

using skidlane::CameraAnimation;
using skidlane::MainCameraAutoFix;

namespace {

TEST(MainCameraAutoFix, WidensOnlyScreensTallerThanSixteenByNine) {
  struct Case {
    platform::Vector2 screen;
    float scale;
  };
  // The height is taken at a width of 720 and divided by 1280: 2340 * 720 / 1080 = 1560, a scale
  // of about 1.22, so 60 degrees becomes about 73.1 and the height of 30 about 24.6. For 1200 by
  // 1600 it is 960, below 1280, so the scale stays 1.
  const Case cases[] = {
      {{720, 1280}, 1}, {{1080, 1920}, 1}, {{1080, 2340}, 1560.0f / 1280}, {{1200, 1600}, 1}};
  for (const Case& c : cases) {
    platform::Engine engine;
    engine.GetInput().SetScreenSize(c.screen);
    platform::SceneObject& eye = engine.CreateObject("Camera");
    eye.GetTransform().SetLocalPosition({0, 30, -12});
    eye.AddComponent<platform::Camera>().field_of_view = 60;
    eye.AddComponent<MainCameraAutoFix>();
    EXPECT_NEAR(MainCameraAutoFix::AutoFieldOfView(), 60 * c.scale, 1e-4) << c.screen.y;
    EXPECT_NEAR(eye.GetTransform().LocalPosition().y, 30 / c.scale, 1e-4) << c.screen.y;
  }
  EXPECT_FLOAT_EQ(MainCameraAutoFix::ScaleFor(1080, 2340), 1560.0f / 1280);
  // Halves round to even: 1280.5 gives 1280, 1281.5 gives 1282.
  EXPECT_FLOAT_EQ(MainCameraAutoFix::ScaleFor(720, 1280.5f), 1280.0f / 1280);
  EXPECT_FLOAT_EQ(MainCameraAutoFix::ScaleFor(720, 1281.5f), 1282.0f / 1280);
}

TEST(CameraAnimation, PulsesReturnToTheRestValue) {
  platform::Engine engine;
  platform::HeadlessRunner run(engine);
  engine.GetInput().SetScreenSize({1080, 1920});
  platform::SceneObject& eye = engine.CreateObject("Camera");
  auto& camera = eye.AddComponent<platform::Camera>();
  camera.field_of_view = 50;
  eye.AddComponent<MainCameraAutoFix>();
  auto& pulses = eye.AddComponent<CameraAnimation>();
  ASSERT_EQ(CameraAnimation::Instance(), &pulses);

  pulses.FieldScaler();
  run.Seconds(0.15f);
  EXPECT_NEAR(camera.field_of_view, 54, 0.05f);
  run.Seconds(0.8f);
  EXPECT_NEAR(camera.field_of_view, 50, 1e-3);

  pulses.FieldMove();
  run.Seconds(0.5f);
  EXPECT_NEAR(camera.field_of_view, 50, 1e-3);  // the widening waits for the slide
  run.Seconds(0.3f);
  EXPECT_NEAR(camera.field_of_view, 52.5f, 1e-3);
  // Starts from the widened 52.5, yet the view must still come back to 50.
  pulses.FieldMove();
  run.Seconds(0.55f);
  pulses.FieldStop();  // snaps the running widening to its end, then eases back
  run.Seconds(0.8f);
  EXPECT_NEAR(camera.field_of_view, 50, 1e-3);

  // A tilted start tells a return to the rest rotation from a reset to none.
  eye.GetTransform().SetLocalEuler({45, 0, 0});
  const platform::Quaternion rest = eye.GetTransform().LocalRotation();
  pulses.ShakeRotation();
  run.Seconds(0.1f);
  // For unit quaternions the dot product is 1 or -1 when the rotations are equal, hence the
  // absolute value.
  EXPECT_LT(std::abs(glm::dot(eye.GetTransform().LocalRotation(), rest)), 1.0f);
  run.Seconds(0.3f);
  EXPECT_NEAR(std::abs(glm::dot(eye.GetTransform().LocalRotation(), rest)), 1.0f, 1e-6);
}

}  // namespace
