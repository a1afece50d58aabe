#include "platform/render/material.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/backends/headless/headless.h"
#include "platform/core/tween.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sky.h"

using namespace platform;

namespace {

TEST(Material, NamedFloatsSetAndGet) {
  Material m;
  EXPECT_FALSE(m.HasFloat("_CloudsHeight"));
  EXPECT_EQ(m.GetFloat("_CloudsHeight"), 0);
  EXPECT_EQ(m.GetFloat("_CloudsHeight", 0.25f), 0.25f);
  m.SetFloat("_CloudsHeight", 0.2f);
  m.SetFloat("_CloudsHeight", 0.3f);
  EXPECT_TRUE(m.HasFloat("_CloudsHeight"));
  EXPECT_EQ(m.GetFloat("_CloudsHeight", 9), 0.3f);
  EXPECT_EQ(m.Floats().size(), 1u);

  Material copy = m;
  copy.SetFloat("_CloudsHeight", 0.1f);
  EXPECT_EQ(m.GetFloat("_CloudsHeight"), 0.3f);  // copies are independent
  EXPECT_NE(copy.AsTweenTarget().Key(), m.AsTweenTarget().Key());
}

TEST(Material, ReadsTemplateFormAndNamesBadFields) {
  Material m;
  ASSERT_EQ(Material::Read(nlohmann::json::parse(R"({"color": "#ff000080", "texture": "road",
      "tiling": [2, 8], "emission": [0.1, 0.2, 0.3], "unlit": true, "floats": {"_Glow": 0.5}})"),
                           m),
            "");
  EXPECT_EQ(m.color, Color(1, 0, 0, 128 / 255.0f));
  EXPECT_EQ(m.texture, "road");
  EXPECT_EQ(m.tiling, Vector2(2, 8));
  EXPECT_EQ(m.emission, Color(0.1f, 0.2f, 0.3f, 1));
  EXPECT_TRUE(m.unlit);
  EXPECT_EQ(m.GetFloat("_Glow"), 0.5f);
  EXPECT_TRUE(m.Transparent());

  struct Case {
    const char* json;
    const char* message;
  };
  const Case cases[] = {
      {R"({"colour": "#fff"})", "unknown material field 'colour'"},
      {R"({"color": "red"})", "material field 'color'"},
      {R"({"floats": {"_Glow": "high"}})", "material float '_Glow': expected a number"},
      {R"({"floats": [1]})", "expected an object of numbers"},
      {R"({"tiling": [1]})", "material field 'tiling'"},
      {R"([1, 2])", "expected a material object"},
  };
  for (const Case& c : cases) {
    Material bad;
    const std::string error = Material::Read(nlohmann::json::parse(c.json), bad);
    EXPECT_NE(error.find(c.message), std::string::npos) << c.json << " -> " << error;
  }
}

TEST(Material, TweensFloatsColoursAndDieWithTheirMaterial) {
  Engine engine;
  HeadlessRunner run(engine, 0.01f);
  SceneObject& sky_object = engine.CreateObject("Sky");
  Sky& sky = sky_object.AddComponent<Sky>();
  TweenHandle rotation =
      TweenMaterialFloat(engine.Tweens(), sky.material, Sky::kCloudsRotation, 40, 1)
          .SetEase(Ease::kLinear);
  TweenMaterialColor(engine.Tweens(), sky.material, Color(0, 0, 0, 0), 1).SetEase(Ease::kLinear);
  run.Frames(50);
  EXPECT_NEAR(sky.material.GetFloat(Sky::kCloudsRotation), 20, 0.5f);
  EXPECT_NEAR(sky.material.color.r, 0.5f, 0.02f);

  // Killing the material's tweens stops the cloud rotation where it is.
  EXPECT_EQ(engine.Tweens().Kill(sky.material.AsTweenTarget()), 2);
  const float stopped = sky.material.GetFloat(Sky::kCloudsRotation);
  run.Frames(20);
  EXPECT_EQ(sky.material.GetFloat(Sky::kCloudsRotation), stopped);
  EXPECT_FALSE(rotation.Active());

  // A tween whose material is destroyed ends without touching it.
  SceneObject& box = engine.CreateObject("Box");
  MeshRenderer& renderer = box.AddComponent<MeshRenderer>();
  TweenHandle fade = TweenMaterialAlpha(engine.Tweens(), renderer.material, 0, 1);
  run.Frames(10);
  EXPECT_LT(renderer.material.color.a, 1);
  engine.Destroy(box);
  run.Frames(10);
  EXPECT_FALSE(fade.Active());
  EXPECT_EQ(engine.Tweens().ActiveCount(), 0u);
}

}  // namespace
