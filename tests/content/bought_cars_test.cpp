// The cars coins buy are worth their coins: nine bodies and liveries of their own, measured on
// their garage icons (which the icon test ties to the current models). Every pair differs in
// outline and in palette, every car wears bright paint, and the dearest is the most striking.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "game/garage/car_icon.h"
#include "game/services/progress/application_model.h"
#include "platform/core/engine.h"
#include "platform/render/bitmap.h"

namespace {

const std::filesystem::path kContent = SKIDLANE_SOURCE_CONTENT;

constexpr int kHueBins = 12;
// Palette bins: twelve hues, then white, grey and dark for the pixels with little colour.
constexpr int kBins = kHueBins + 3;

struct Look {
  std::string model;
  std::vector<bool> body;               // covered pixels (alpha above a half)
  std::array<double, kBins> palette{};  // shares of the covered pixels
  double vivid = 0;                     // share of covered pixels in strong, light colour
  int hues = 0;                         // hue bins holding at least 3 % of the car
};

Look Measure(const std::string& model) {
  Look look;
  look.model = model;
  const platform::Result<platform::Bitmap> icon =
      platform::LoadPng(kContent / (skidlane::CarIcon::SpriteName(model) + ".png"));
  if (!icon) {
    ADD_FAILURE() << icon.error();
    return look;
  }
  look.body.assign(static_cast<std::size_t>(icon->width) * icon->height, false);
  int covered = 0;
  for (int y = 0; y < icon->height; ++y)
    for (int x = 0; x < icon->width; ++x) {
      const platform::Color c = icon->At(x, y);
      if (c.a <= 0.5f) continue;
      look.body[static_cast<std::size_t>(y) * icon->width + x] = true;
      ++covered;
      const float high = std::max({c.r, c.g, c.b}), low = std::min({c.r, c.g, c.b});
      const float saturation = high > 0 ? (high - low) / high : 0;
      if (saturation > 0.5f && high > 0.55f) look.vivid += 1;
      int bin;
      if (saturation > 0.35f && high > 0.3f) {
        float hue;  // degrees
        if (high == c.r)
          hue = 60 * std::fmod((c.g - c.b) / (high - low) + 6, 6.0f);
        else if (high == c.g)
          hue = 60 * ((c.b - c.r) / (high - low) + 2);
        else
          hue = 60 * ((c.r - c.g) / (high - low) + 4);
        bin = std::min(kHueBins - 1, static_cast<int>(hue / (360.0f / kHueBins)));
      } else {
        bin = high > 0.8f ? kHueBins : high > 0.35f ? kHueBins + 1 : kHueBins + 2;
      }
      look.palette[bin] += 1;
    }
  if (covered == 0) {
    ADD_FAILURE() << model << ": an empty icon";
    return look;
  }
  for (double& share : look.palette) share /= covered;
  look.vivid /= covered;
  for (int bin = 0; bin < kHueBins; ++bin) look.hues += look.palette[bin] >= 0.03;
  return look;
}

// The bought cars in the order of the price list: the starter first, the 5,000-coin car last.
std::vector<Look> BoughtCars() {
  platform::Engine engine;  // the catalogues belong to a game context
  std::vector<Look> looks;
  for (int id : skidlane::ApplicationModel::SkinCostIdLst())
    looks.push_back(Measure(skidlane::ApplicationModel::SkinNameDic().at(id)));
  return looks;
}

// 0 for the same outline, 1 for outlines that do not meet: one minus their overlap over union.
double OutlineDistance(const Look& a, const Look& b) {
  int both = 0, either = 0;
  for (std::size_t i = 0; i < a.body.size() && i < b.body.size(); ++i) {
    both += a.body[i] && b.body[i];
    either += a.body[i] || b.body[i];
  }
  return either == 0 ? 0 : 1 - static_cast<double>(both) / either;
}

// The share of the picture that would have to change colour bin to turn one palette into the other.
double PaletteDistance(const Look& a, const Look& b) {
  double sum = 0;
  for (int bin = 0; bin < kBins; ++bin) sum += std::abs(a.palette[bin] - b.palette[bin]);
  return sum / 2;
}

TEST(BoughtCars, EveryPairDiffersInOutlineAndInPalette) {
  const std::vector<Look> cars = BoughtCars();
  ASSERT_EQ(cars.size(), 9u);
  // Everyday cars that differ mostly in paint overlap by 86 to 91 % in the icon's view; cars
  // of their own leave at least 14 % of their joint outline to one of them alone.
  for (std::size_t i = 0; i < cars.size(); ++i)
    for (std::size_t j = i + 1; j < cars.size(); ++j) {
      SCOPED_TRACE(cars[i].model + " and " + cars[j].model);
      EXPECT_GE(OutlineDistance(cars[i], cars[j]), 0.14);
      EXPECT_GE(PaletteDistance(cars[i], cars[j]), 0.25);
    }
}

TEST(BoughtCars, EachWearsABrightLivery) {
  // White, grey, olive and near-black paint leave under a quarter of a car in strong colour.
  for (const Look& car : BoughtCars()) {
    SCOPED_TRACE(car.model);
    EXPECT_GE(car.vivid, 0.3);
  }
}

TEST(BoughtCars, TheDearestIsTheMostStriking) {
  const std::vector<Look> cars = BoughtCars();
  ASSERT_EQ(cars.size(), 9u);
  {
    platform::Engine engine;
    ASSERT_EQ(skidlane::ApplicationModel::SkinCostCoinLst().back(), 5000);
  }
  const Look& dearest = cars.back();
  for (std::size_t i = 0; i + 1 < cars.size(); ++i) {
    SCOPED_TRACE(cars[i].model + " against " + dearest.model);
    EXPECT_GT(dearest.hues, cars[i].hues);
    EXPECT_GT(dearest.vivid, cars[i].vivid);
  }
}

}  // namespace
