// Every template under content/ loads and builds: content is checked like code.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/core/scene_object.h"
#include "platform/render/bitmap.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/trail_renderer.h"

namespace {

using platform::Engine;

std::vector<std::string> TemplatesUnder(const char* folder) {
  Engine engine;
  return engine.GetResources().List(folder, ".json");
}

class TemplateFolder : public ::testing::TestWithParam<const char*> {};

TEST_P(TemplateFolder, EveryTemplateBuilds) {
  for (const std::string& name : TemplatesUnder(GetParam())) {
    Engine engine;
    platform::Result<platform::SceneObject*> made = engine.Instantiate(name);
    EXPECT_TRUE(made) << name << ": " << (made ? "" : made.error());
  }
}

INSTANTIATE_TEST_SUITE_P(Content, TemplateFolder,
                         ::testing::Values("Skin", "Prefabs", "Level", "trails", "Scene"));

TEST(Content, EveryCatalogueCarHasItsOwnModel) {
  const auto cars = TemplatesUnder("Skin");
  ASSERT_EQ(cars.size(), 36u);
  for (int number = 1; number <= 36; ++number) {
    const std::string name = "Skin/Skin_" + std::to_string(number);
    EXPECT_NE(std::find(cars.begin(), cars.end(), name), cars.end()) << name;
  }
}

// A picture a trail names but the content lacks is drawn plain: the look is lost without a word.
TEST(Content, EveryPictureATrailNamesIsThere) {
  const auto trails = TemplatesUnder("trails");
  ASSERT_EQ(trails.size(), 9u);
  for (const std::string& name : trails) {
    Engine engine;
    platform::Result<platform::SceneObject*> made = engine.Instantiate(name);
    ASSERT_TRUE(made) << name;
    std::vector<std::string> pictures;
    for (const auto* emitter : (*made)->GetComponentsInChildren<platform::ParticleEmitter>(true))
      pictures.push_back(emitter->texture);
    for (const auto* trail : (*made)->GetComponentsInChildren<platform::TrailRenderer>(true))
      pictures.push_back(trail->texture);
    for (const std::string& picture : pictures) {
      if (picture.empty()) continue;
      platform::Result<std::filesystem::path> path =
          engine.GetResources().PathOf("textures/" + picture, ".png");
      ASSERT_TRUE(path) << name << ": " << picture << ": " << path.error();
      EXPECT_TRUE(platform::LoadPng(*path)) << name << ": " << picture;
    }
  }
}

}  // namespace
