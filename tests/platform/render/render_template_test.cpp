#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/render/render.h"

using namespace platform;

namespace {

Result<SceneObject*> Build(Engine& engine, const std::string& json) {
  Result<TemplateNode> node = Resources::ParseTemplate(json, "Test/Scene");
  if (!node) return Error{node.error()};
  return engine.Instantiate(*node, nullptr, "Test/Scene");
}

TEST(RenderTemplate, DeclaresEveryRenderComponentWithItsFields) {
  Engine engine;
  Result<SceneObject*> made = Build(engine, R"({
    "name": "Scene",
    "children": [
      {"name": "Main Camera", "position": [0, 12, -10], "rotation": [45, 0, 0],
       "components": [{"type": "Camera", "main": true, "field_of_view": 55, "near": 0.5, "far": 300,
                       "clear_color": "#102030", "draw_sky": false, "depth": 2}]},
      {"name": "Sun", "rotation": [50, -30, 0],
       "components": [{"type": "DirectionalLight", "color": [1, 0.9, 0.8], "intensity": 1.2,
                       "ambient": "#808080", "shadows": false, "shadow_strength": 0.4,
                       "shadow_distance": 80}]},
      {"name": "Sky", "components": [{"type": "Sky", "top_color": "#0000ff", "horizon_color": "#ffffff",
                       "ground_color": "#00ff00",
                       "material": {"floats": {"_CloudsHeight": 0.25, "_CloudsRotation": 30}}}]},
      {"name": "Ramp", "scale": [4, 1, 6],
       "components": [{"type": "MeshRenderer", "mesh": "wedge", "visible": false, "cast_shadows": false,
                       "material": {"color": "#ffcc00", "texture": "stripes", "unlit": true}}]},
      {"name": "Trail", "components": [{"type": "TrailRenderer", "time": 0.8, "width": 0.4,
                       "end_width": 0.1, "start_color": "#ff0000", "end_color": "#ff000000",
                       "min_vertex_distance": 0.2, "emitting": false, "alignment": "flat",
                       "additive": true}]},
      {"name": "Smoke", "components": [{"type": "ParticleEmitter", "rate": 40, "burst": 3,
                       "lifetime": 0.7, "speed": 1.5, "size": 0.2, "end_size": 0.6,
                       "start_color": "#ffffffcc", "end_color": "#ffffff00", "spread": 45,
                       "gravity": -1, "radius": 0.1, "randomness": 0.3, "max_particles": 64,
                       "looping": false, "duration": 2, "play_on_activate": false,
                       "world_space": false, "additive": true, "texture": "puff"}]}
    ]})");
  ASSERT_TRUE(made) << made.error();
  SceneObject& scene = **made;

  Camera* camera = scene.Find("Main Camera")->GetComponent<Camera>();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(Camera::Main(), camera);
  EXPECT_EQ(camera->field_of_view, 55);
  EXPECT_EQ(camera->near, 0.5f);
  EXPECT_EQ(camera->far, 300);
  EXPECT_FALSE(camera->draw_sky);
  EXPECT_EQ(camera->depth, 2);
  EXPECT_NEAR(camera->clear_color.g, 0x20 / 255.0f, 1e-6);

  auto* light = scene.Find("Sun")->GetComponent<DirectionalLight>();
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(light->intensity, 1.2f);
  EXPECT_FALSE(light->shadows);
  EXPECT_EQ(light->shadow_strength, 0.4f);
  EXPECT_EQ(light->shadow_distance, 80);
  EXPECT_LT(light->Direction().y, 0);  // pitched down: shines downwards

  auto* sky = scene.Find("Sky")->GetComponent<Sky>();
  ASSERT_NE(sky, nullptr);
  EXPECT_EQ(sky->material.GetFloat(Sky::kCloudsHeight), 0.25f);
  EXPECT_EQ(sky->material.GetFloat(Sky::kCloudsRotation), 30);
  EXPECT_EQ(sky->material.GetFloat(Sky::kCloudsCover), 0.5f);  // default kept
  EXPECT_EQ(sky->top_color, Color(0, 0, 1));

  auto* ramp = scene.Find("Ramp")->GetComponent<MeshRenderer>();
  ASSERT_NE(ramp, nullptr);
  EXPECT_EQ(ramp->mesh, MeshShape::kWedge);
  EXPECT_FALSE(ramp->visible);
  EXPECT_FALSE(ramp->cast_shadows);
  EXPECT_EQ(ramp->material.texture, "stripes");
  EXPECT_TRUE(ramp->material.unlit);

  auto* trail = scene.Find("Trail")->GetComponent<TrailRenderer>();
  ASSERT_NE(trail, nullptr);
  EXPECT_EQ(trail->time, 0.8f);
  EXPECT_EQ(trail->end_width, 0.1f);
  EXPECT_EQ(trail->min_vertex_distance, 0.2f);
  EXPECT_FALSE(trail->emitting);
  EXPECT_EQ(trail->alignment, TrailAlignment::kFlat);
  EXPECT_TRUE(trail->additive);
  EXPECT_EQ(trail->end_color.a, 0);

  auto* smoke = scene.Find("Smoke")->GetComponent<ParticleEmitter>();
  ASSERT_NE(smoke, nullptr);
  EXPECT_EQ(smoke->rate, 40);
  EXPECT_EQ(smoke->burst, 3);
  EXPECT_EQ(smoke->end_size, 0.6f);
  EXPECT_EQ(smoke->spread, 45);
  EXPECT_EQ(smoke->max_particles, 64);
  EXPECT_FALSE(smoke->looping);
  EXPECT_FALSE(smoke->play_on_activate);
  EXPECT_FALSE(smoke->IsPlaying());
  EXPECT_FALSE(smoke->world_space);
  EXPECT_EQ(smoke->texture, "puff");

  const RenderWorld& world = engine.System<RenderWorld>();
  EXPECT_EQ(world.Meshes().size(), 1u);
  EXPECT_EQ(world.Light(), light);
  EXPECT_EQ(world.ActiveSky(), sky);
  EXPECT_EQ(world.Trails().size(), 1u);
  EXPECT_EQ(world.Emitters().size(), 1u);
}

TEST(RenderTemplate, BadRenderFieldsNameTheProblemAndBuildNothing) {
  struct Case {
    const char* component;
    const char* message;
  };
  const Case cases[] = {
      {R"({"type": "MeshRenderer", "mesh": "cone"})",
       "field 'mesh': unknown value 'cone' (expected one of box, cylinder, sphere, plane, wedge)"},
      {R"({"type": "MeshRenderer", "material": {"texture": 3}})",
       "field 'material': material field 'texture'"},
      {R"({"type": "TrailRenderer", "alignment": "up"})", "unknown value 'up'"},
      {R"({"type": "TrailRenderer", "time": 0})", "time must be above 0"},
      {R"({"type": "Camera", "field_of_view": 190})", "field_of_view must be between 0 and 180"},
      {R"({"type": "Camera", "near": 10, "far": 5})", "far must be beyond near"},
      {R"({"type": "ParticleEmitter", "lifetime": -1})", "lifetime must be above 0"},
      {R"({"type": "ParticleEmitter", "randomness": 2})", "randomness must be within 0..1"},
      {R"({"type": "Sky", "material": {"floats": {"_CloudsHeight": "low"}}})",
       "material float '_CloudsHeight'"},
  };
  for (const Case& c : cases) {
    Engine engine;
    const std::string json =
        std::string(R"({"name": "Scene", "components": [)") + c.component + "]}";
    Result<SceneObject*> made = Build(engine, json);
    ASSERT_FALSE(made) << c.component;
    EXPECT_NE(made.error().find(c.message), std::string::npos) << made.error();
    EXPECT_EQ(engine.ObjectCount(), 0u);
    EXPECT_EQ(engine.System<RenderWorld>().Meshes().size(), 0u);
  }
}

// Renderers switched off and on come and go from the drawn list in activation order, once each,
// whether the list is read between the changes or only after them.
TEST(RenderWorld, MeshesKeepActivationOrderThroughRemovalsAndReturns) {
  Engine engine;
  RenderWorld& world = engine.System<RenderWorld>();
  std::vector<SceneObject*> objects;
  std::vector<MeshRenderer*> meshes;
  for (int i = 0; i < 5; ++i) {
    objects.push_back(&engine.CreateObject("M" + std::to_string(i)));
    meshes.push_back(&objects.back()->AddComponent<MeshRenderer>());
  }
  const auto names = [&world] {
    std::string out;
    for (const MeshRenderer* mesh : world.Meshes()) out += mesh->Object().Name() + " ";
    return out;
  };
  EXPECT_EQ(names(), "M0 M1 M2 M3 M4 ");
  objects[1]->SetActive(false);
  objects[3]->SetActive(false);
  objects[1]->SetActive(true);  // back at the end, with M3 still gone
  EXPECT_EQ(names(), "M0 M2 M4 M1 ");
  objects[0]->SetActive(false);
  EXPECT_EQ(names(), "M2 M4 M1 ");
  objects[4]->SetActive(false);
  objects[3]->SetActive(true);
  objects[0]->SetActive(true);
  objects[0]->SetActive(true);  // already on: not listed twice
  EXPECT_EQ(names(), "M2 M1 M3 M0 ");
  engine.Destroy(*objects[2]);
  engine.Frame(Time::kFixedStep);
  EXPECT_EQ(names(), "M1 M3 M0 ");
}

}  // namespace
