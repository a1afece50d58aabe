/*
 * Checks the camera's projection between scene and screen, the choice of the main camera and the
 * tweening of its field of view. Points are projected to pixels and turned back into rays, so the
 * two directions are tested against each other. Main() takes no engine, yet it follows the cameras
 * as they are flagged, deactivated and destroyed.
 */
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include "platform/backends/headless/headless.h"
#include "platform/core/tween.h"
#include "platform/render/render_world.h"

using namespace platform;

namespace {

TEST(Camera, ViewIsLeftHandedSoPlusXShowsOnTheRight) {
  Engine engine;
  SceneObject& eye = engine.CreateObject("Eye");
  Camera& camera = eye.AddComponent<Camera>();
  const Vector2 screen(540, 960);
  struct Case {
    Vector3 position, euler, point;
    bool right, above;
  };
  // In the last two rows the view axis, 12 up and pitched down 45 degrees from z = -10, meets the
  // road at z = 2. The point at z = 0 is nearer and shows below the centre, the one at z = 20
  // above it.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}, {1, 0, 5}, true, false},
      {{0, 0, 0}, {0, 0, 0}, {-1, 0.5f, 5}, false, true},
      // Turned to face +x, the scene's -z is on the right.
      {{0, 0, 0}, {0, 90, 0}, {5, 0, -1}, true, false},
      // A game camera: up and behind, pitched down at the road.
      {{0, 12, -10}, {45, 0, 0}, {2, 0, 0}, true, false},
      {{0, 12, -10}, {45, 0, 0}, {-2, 0, 20}, false, true},
  };
  for (const Case& c : cases) {
    eye.GetTransform().SetPosition(c.position);
    eye.GetTransform().SetEuler(c.euler);
    const Vector3 pixel = camera.WorldToScreenPoint(c.point, screen);
    SCOPED_TRACE(testing::Message() << "point " << c.point.x << "," << c.point.y << "," << c.point.z
                                    << " -> " << pixel.x << "," << pixel.y);
    EXPECT_GT(pixel.z, 0);
    EXPECT_EQ(pixel.x > screen.x / 2, c.right);
    // Screen y grows upwards. A point level with the axis lands on the centre line and counts as
    // not above.
    EXPECT_EQ(pixel.y > screen.y / 2, c.above);
    // The ray back through the pixel passes through the point.
    const Ray ray = camera.ScreenPointToRay({pixel.x, pixel.y}, screen);
    const Vector3 to_point = c.point - ray.origin;
    // The cross product vanishes when the ray is parallel to the line to the point. Dividing by
    // the distance keeps the tolerance equal for near and far points.
    EXPECT_NEAR(glm::length(glm::cross(ray.direction, to_point)) / glm::length(to_point), 0, 1e-4);
    // A ray pointing exactly away would pass the cross product test too, so the direction is
    // checked as well.
    EXPECT_GT(glm::dot(ray.direction, to_point), 0);
  }
}

TEST(Camera, FieldOfViewNarrowsTheView) {
  Engine engine;
  Camera& camera = engine.CreateObject("Eye").AddComponent<Camera>();
  const Vector2 screen(1080, 1920);
  camera.field_of_view = 60;
  const float wide = camera.WorldToScreenPoint({1, 0, 10}, screen).x;
  camera.field_of_view = 30;
  const float narrow = camera.WorldToScreenPoint({1, 0, 10}, screen).x;
  // The offset from the centre goes with 1 / tan(half the angle): from 60 to 30 degrees it grows
  // by tan(30) / tan(15), about 2.15 times.
  EXPECT_GT(narrow, wide);  // the same point sits further from the centre
  // A point on the top edge of a 60 degree view: tan(30) * distance above the axis.
  camera.field_of_view = 60;
  EXPECT_NEAR(camera.WorldToScreenPoint({0, std::tan(30 * kDegToRad) * 10, 10}, screen).y, 1920,
              0.1f);
}

TEST(Camera, MainIsTheFirstActiveCameraFlaggedMain) {
  Engine engine;
  EXPECT_EQ(Camera::Main(), nullptr);
  SceneObject& showcase = engine.CreateObject("SkinCamera");
  Camera& showcase_camera = showcase.AddComponent<Camera>();
  showcase_camera.depth = 1;
  // An active camera without the flag is not taken as a substitute.
  EXPECT_EQ(Camera::Main(), nullptr);
  SceneObject& game = engine.CreateObject("Main Camera");
  Camera& game_camera = game.AddComponent<Camera>();
  game_camera.main = true;
  EXPECT_EQ(Camera::Main(), &game_camera);
  const std::vector<Camera*> order = engine.System<RenderWorld>().CamerasInDrawOrder();
  ASSERT_EQ(order.size(), 2u);
  // Drawn first although created second, because the showcase camera has the greater depth of 1.
  EXPECT_EQ(order[0], &game_camera);
  game.SetActive(false);
  EXPECT_EQ(Camera::Main(), nullptr);
  // An inactive camera also leaves the world's list, so just the showcase camera remains.
  EXPECT_EQ(engine.System<RenderWorld>().Cameras().size(), 1u);
  game.SetActive(true);
  EXPECT_EQ(Camera::Main(), &game_camera);
  engine.Destroy(game);
  engine.Frame(0.016f);
  EXPECT_EQ(Camera::Main(), nullptr);
}

TEST(Camera, FieldOfViewTweenTargetsTheCamera) {
  Engine engine;
  HeadlessRunner run(engine, 0.01f);
  Camera& camera = engine.CreateObject("Eye").AddComponent<Camera>();
  camera.field_of_view = 50;
  TweenFieldOfView(engine.Tweens(), camera, 60, 0.5f).SetEase(Ease::kLinear);
  run.Frames(25);
  // 25 frames of 0.01 s are half of the 0.5 s, so the linear tween is halfway from 50 to 60.
  EXPECT_NEAR(camera.field_of_view, 55, 0.1f);
  // The tween is found by the camera's address, and completing it jumps to the end value.
  EXPECT_EQ(engine.Tweens().Complete(&camera, false), 1);
  EXPECT_EQ(camera.field_of_view, 60);
}

}  // namespace
