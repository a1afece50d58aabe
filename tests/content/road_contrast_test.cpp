// The player's starting car and the cones stand out from the road in every scene: their colours
// as the renderer lights them under each level's sun and ambient light, compared in CIELAB.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/levels/cone_script.h"
#include "game/services/progress/application_model.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/render/directional_light.h"
#include "platform/render/mesh_renderer.h"

namespace {

using platform::Color;
using platform::Vector3;

// Night City's red car under a dim blue light on a navy road measured 46 and was hard to find;
// every pair that reads at a glance measures above 60.
constexpr float kReadable = 55;

struct Light {
  Vector3 sun{0};  // colour times intensity
  Vector3 ambient{0};
  Vector3 to_sun{0, 1, 0};
};

// The mesh shader's lit colour of a face turned to the sky, which is most of what the camera
// above the road sees of the road, a car and a cone.
Vector3 Lit(const Color& c, const Light& light) {
  const float direct = std::max(light.to_sun.y, 0.0f);
  const Vector3 gain = light.ambient + light.sun * direct;
  return {std::min(c.r * gain.x, 1.0f), std::min(c.g * gain.y, 1.0f), std::min(c.b * gain.z, 1.0f)};
}

float Linear(float v) {
  return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}

Vector3 Lab(const Vector3& srgb) {
  const float r = Linear(srgb.x), g = Linear(srgb.y), b = Linear(srgb.z);
  const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
  const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
  const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
  auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// CIE76 colour difference: about 2 is just seen, 50 and more tells two things apart at once.
float Difference(const Vector3& a, const Vector3& b) {
  const Vector3 d = Lab(a) - Lab(b);
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

Color Hex(unsigned rgb) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255, static_cast<float>((rgb >> 8) & 0xff) / 255,
          static_cast<float>(rgb & 0xff) / 255};
}

Vector3 Rgb(const Color& c) {
  return {c.r, c.g, c.b};
}

// The measure itself: it tells the pair that was hard to see from the ones that read well.
TEST(RoadContrast, TheMeasureSeparatesTheLostCarFromTheSeenOnes) {
  struct Case {
    const char* what;
    unsigned paint, road, sun, ambient;
    float intensity;
    bool readable;
  };
  const Case cases[] = {
      {"red car, navy road, dim blue night", 0xe23c2a, 0x3a3f4a, 0x9fb0ff, 0x4a5480, 0.34f, false},
      {"red car, grey road, daylight", 0xe23c2a, 0x59606b, 0xfff4e0, 0x8c9db3, 0.72f, true},
      {"grey-blue car, grey road, daylight", 0x455a64, 0x59606b, 0xfff4e0, 0x8c9db3, 0.72f, false},
      {"orange cone, grey road, daylight", 0xff7a1a, 0x59606b, 0xfff4e0, 0x8c9db3, 0.72f, true},
  };
  for (const Case& c : cases) {
    Light light;
    light.sun = Rgb(Hex(c.sun)) * c.intensity;
    light.ambient = Rgb(Hex(c.ambient));
    light.to_sun = glm::normalize(Vector3(0, 0.8f, 0.6f));
    const float d = Difference(Lit(Hex(c.paint), light), Lit(Hex(c.road), light));
    EXPECT_EQ(d >= kReadable, c.readable) << c.what << ": " << d;
  }
}

Color MeshColor(const platform::SceneObject* object) {
  const auto* mesh = object ? object->GetComponent<platform::MeshRenderer>() : nullptr;
  return mesh ? mesh->material.color : Color(0, 0, 0, 0);
}

// The colour that covers the starting car: its body's paint.
Color StarterPaint() {
  const std::string name = skidlane::ApplicationModel::SkinNameDic().at(0);
  platform::Engine engine;
  platform::Result<platform::SceneObject*> car = engine.Instantiate("Skin/" + name);
  EXPECT_TRUE(car) << (car ? "" : car.error());
  return car ? MeshColor((*car)->FindChild("Body")) : Color(0, 0, 0, 0);
}

class SceneRoad : public ::testing::TestWithParam<int> {};

TEST_P(SceneRoad, TheStartingCarAndTheConesStandOutFromTheRoad) {
  const int scene = GetParam();
  platform::Engine catalogue_engine;
  const Color starter = StarterPaint();
  ASSERT_GT(starter.a, 0) << "the starting car has no Body";
  const std::vector<std::string>& names = skidlane::ApplicationModel::LevelNameLst();
  int cones = 0;
  for (int i = (scene - 1) * 10; i < scene * 10; ++i) {
    SCOPED_TRACE(names[i]);
    platform::Engine engine;
    // The level's look repaints the game scene's sun when the level is made.
    auto& sun = engine.CreateObject("Sun").AddComponent<platform::DirectionalLight>();
    platform::Result<platform::SceneObject*> level = engine.Instantiate("Level/" + names[i]);
    ASSERT_TRUE(level) << level.error();
    Light light;
    light.sun = Rgb(sun.color) * sun.intensity;
    light.ambient = Rgb(sun.ambient);
    light.to_sun = -sun.Direction();
    const platform::SceneObject* road = (*level)->Find("Ground/Road");
    ASSERT_NE(road, nullptr);
    const Vector3 lit_road = Lit(MeshColor(road), light);
    EXPECT_GE(Difference(Lit(starter, light), lit_road), kReadable) << "the starting car";
    for (const skidlane::ConeScript* cone :
         (*level)->GetComponentsInChildren<skidlane::ConeScript>()) {
      const platform::SceneObject* body = cone->Object().FindChild("Body");
      ASSERT_NE(body, nullptr) << cone->Object().Name();
      EXPECT_GE(Difference(Lit(MeshColor(body), light), lit_road), kReadable)
          << cone->Object().Name();
      ++cones;
    }
  }
  EXPECT_GT(cones, 0) << "no cone in the whole scene was measured";
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneRoad, ::testing::Range(1, 11));

}  // namespace
