// Fast bodies against thin borders, and a body sliding over a ground made of several boxes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "physics_scene.h"

namespace {

using namespace testing_support;

TEST(FastBody, NeverPassesThroughAThinBorder) {
  struct Case {
    const char* name;
    Vector3 size;
    float speed;
    float angle;  // degrees off head-on
  };
  const Case cases[] = {
      {"car head-on", {1.6f, 1, 3.2f}, 40, 0},
      {"car glancing", {1.6f, 1, 3.2f}, 40, 60},
      {"small box", {0.3f, 0.3f, 0.3f}, 40, 0},
      {"small box slanted", {0.3f, 0.3f, 0.3f}, 40, 30},
      // Far beyond the game's speeds: a substep moves it more than the border is thick.
      {"pebble", {0.1f, 0.1f, 0.1f}, 150, 0},
      {"pebble slanted", {0.1f, 0.1f, 0.1f}, 150, 45},
  };
  for (const Case& c : cases) {
    PhysicsScene scene;
    // The border: 0.5 thick, its near face at z = 9.75.
    SceneObject& border = scene.Box("Border", {0, 0, 10}, {60, 6, 0.5f});
    ContactLog& border_log = border.AddComponent<ContactLog>();
    SceneObject& car = scene.Box("Car", {0, 0, 0}, c.size);
    car.GetTransform().SetLocalEuler({0, c.angle, 0});
    Rigidbody& body = scene.Body(car, 5);
    body.SetUseGravity(false);
    const float a = c.angle * kDegToRad;
    body.SetVelocity(Vector3(std::sin(a), 0, std::cos(a)) * c.speed);
    for (int step = 0; step < 75; ++step) {
      scene.Step();
      ASSERT_LT(car.GetTransform().Position().z, 9.75f) << c.name << " step " << step;
    }
    EXPECT_GE(border_log.begins, 1) << c.name;      // a glancing car may spin and touch again
    EXPECT_LE(body.Velocity().z, 0.01f) << c.name;  // stopped or turned back by the border
  }
}

// A car sliding on ice over a floor of `tiles` boxes (or one long box) at `speed`.
struct SlideResult {
  float max_vertical_speed = 0;
  float max_tilt = 0;  // degrees of pitch or roll
  float min_speed = 1e9f;
  float final_height = 0;
};

SlideResult Slide(float tile_length, float speed, float yaw, bool smooth, float seam_offset = 0) {
  PhysicsScene scene;
  scene.world.SetSmoothInternalEdges(smooth);
  const int tiles = tile_length >= 100 ? 1 : static_cast<int>(100 / tile_length);
  for (int i = 0; i < tiles; ++i) {
    const float length = tiles == 1 ? 100 : tile_length;
    SceneObject& tile =
        scene.Box("Tile" + std::to_string(i), {0, -0.5f, -5 + seam_offset + length * (i + 0.5f)},
                  {200, 1, length});
    tile.GetComponent<BoxCollider>()->SetMaterial(PhysicsScene::Ice());
  }
  SceneObject& car = scene.Box("Car", {0, 0.5f, 0}, {1.6f, 1, 3.2f});
  car.GetTransform().SetLocalEuler({0, yaw, 0});
  car.GetComponent<BoxCollider>()->SetMaterial(PhysicsScene::Ice());
  Rigidbody& body = scene.Body(car, 5);
  const float a = yaw * kDegToRad;
  body.SetVelocity(Vector3(std::sin(a), 0, std::cos(a)) * speed);
  SlideResult result;
  for (int step = 0; step < 40 && car.GetTransform().Position().z < 80; ++step) {
    scene.Step();
    const Vector3 v = body.Velocity();
    const Vector3 euler = car.GetTransform().LocalEuler();
    result.max_vertical_speed = std::max(result.max_vertical_speed, std::abs(v.y));
    result.max_tilt = std::max(
        {result.max_tilt, std::abs(DeltaAngle(0, euler.x)), std::abs(DeltaAngle(0, euler.z))});
    result.min_speed = std::min(result.min_speed, std::hypot(v.x, v.z));
  }
  result.final_height = car.GetTransform().Position().y;
  return result;
}

TEST(FastBody, SlidesOverTheSeamsOfAGroundOfSeveralBoxes) {
  struct Case {
    float tile_length, speed, yaw, seam_offset;
  };
  const Case cases[] = {{2, 40, 0, 0},  {2, 40, 0, 1},  {2, 20, 0, 0.5f}, {1, 40, 0, 0.25f},
                        {1, 40, 30, 0}, {4, 40, 15, 2}, {2, 5, 0, 1},     {3, 40, 0, 0.7f}};
  const SlideResult reference = Slide(100, 40, 0, true);  // one long box: no seams at all
  for (const Case& c : cases) {
    const SlideResult r = Slide(c.tile_length, c.speed, c.yaw, true, c.seam_offset);
    const std::string name = "tiles of " + std::to_string(c.tile_length) + " at " +
                             std::to_string(c.speed) + " offset " + std::to_string(c.seam_offset);
    EXPECT_LT(r.max_vertical_speed, 0.1f) << name;
    EXPECT_LT(r.max_tilt, 0.05f) << name;
    EXPECT_NEAR(r.min_speed, c.speed, c.speed * 1e-3f) << name;
    EXPECT_NEAR(r.final_height, reference.final_height, 0.002f) << name;
  }
  // The control: without the seam rule the same floors trip the car (at least one of them).
  float worst_tilt = 0;
  for (const Case& c : cases)
    worst_tilt =
        std::max(worst_tilt, Slide(c.tile_length, c.speed, c.yaw, false, c.seam_offset).max_tilt);
  EXPECT_GT(worst_tilt, 5) << "Bullet no longer bumps at seams; the seam rule may be unneeded";
}

TEST(FastBody, SeamRuleKeepsRealWallsOnASeamedFloor) {
  PhysicsScene scene;
  for (int i = 0; i < 10; ++i) {
    SceneObject& tile = scene.Box("Tile", {0, -0.5f, i * 2.0f}, {20, 1, 2});
    tile.GetComponent<BoxCollider>()->SetMaterial(PhysicsScene::Ice());
  }
  // A low curb standing on the floor, its base flush with the floor's top.
  SceneObject& curb = scene.Box("Curb", {0, 0.25f, 12}, {20, 0.5f, 0.5f});
  ContactLog& curb_log = curb.AddComponent<ContactLog>();
  SceneObject& car = scene.Box("Car", {0, 0.5f, 0}, {1.6f, 1, 3.2f});
  car.GetComponent<BoxCollider>()->SetMaterial(PhysicsScene::Ice());
  scene.Body(car, 5).SetVelocity({0, 0, 40});
  scene.Step(30);
  EXPECT_EQ(curb_log.begins, 1);
  EXPECT_LT(car.GetTransform().Position().z, 12 - 0.25f - 1.6f + 0.05f);
}

}  // namespace
