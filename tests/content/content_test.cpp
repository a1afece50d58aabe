// Every template under content/ loads and builds: content is checked like code.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/resources.h"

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

}  // namespace
