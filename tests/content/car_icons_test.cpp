// Every car's icon is drawn from its own model: the hash recorded beside the icons must match
// the model file as it is now, or the icon shows an older car (rerun tools/caricons).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "game/garage/car_icon.h"
#include "game/services/progress/application_model.h"
#include "platform/core/engine.h"
#include "platform/render/bitmap.h"
#include "platform/temp_dir.h"

namespace {

const std::filesystem::path kContent = SKIDLANE_SOURCE_CONTENT;

TEST(CarIcons, EveryCarHasAnIconDrawnFromItsCurrentModel) {
  platform::Engine engine;
  std::ifstream in(kContent / "sprites" / "cars" / "icons.json");
  ASSERT_TRUE(in)
      << "no icons.json: run xvfb-run -a build/tools/caricons/skidlane_caricons content";
  const nlohmann::json manifest = nlohmann::json::parse(in);
  for (const auto& [id, model] : skidlane::ApplicationModel::SkinNameDic()) {
    SCOPED_TRACE(model);
    platform::Result<std::string> hash = skidlane::CarIcon::ModelHash(kContent, model);
    ASSERT_TRUE(hash) << hash.error();
    ASSERT_TRUE(manifest.contains(model));
    EXPECT_EQ(manifest[model].get<std::string>(), *hash)
        << "Skin/" << model << " changed since its icon was drawn: rerun "
        << "xvfb-run -a build/tools/caricons/skidlane_caricons content";
    platform::Result<platform::Bitmap> icon =
        platform::LoadPng(kContent / (skidlane::CarIcon::SpriteName(model) + ".png"));
    ASSERT_TRUE(icon) << icon.error();
    EXPECT_EQ(icon->width, 256);
    EXPECT_EQ(icon->height, 256);
    // A car covers a good part of its picture and leaves the corners clear.
    int covered = 0;
    for (std::size_t i = 3; i < icon->pixels.size(); i += 4) covered += icon->pixels[i] > 128;
    EXPECT_GT(covered, 256 * 256 / 8);
    EXPECT_EQ(icon->pixels[3], 0);
  }
}

TEST(CarIcons, AModelChangeChangesItsHash) {
  testing_support::TempDir temp;
  const std::filesystem::path dir = temp.path() / "Skin";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "Car.json") << R"({"name": "Car"})";
  const std::string before = *skidlane::CarIcon::ModelHash(dir.parent_path(), "Car");
  std::ofstream(dir / "Car.json") << R"({"name": "Car", "scale": [1, 1, 2]})";
  EXPECT_NE(*skidlane::CarIcon::ModelHash(dir.parent_path(), "Car"), before);
  EXPECT_FALSE(skidlane::CarIcon::ModelHash(dir.parent_path(), "Missing"));
}

}  // namespace
