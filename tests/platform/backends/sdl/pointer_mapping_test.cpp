/*
 * Checks that window positions and normalized touch positions become drawable pixels measured
 * upwards from the bottom-left corner, including on a high-DPI drawable.
 */
#include "platform/backends/sdl/pointer_mapping.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(PointerMapping, WindowUnitsBecomeDrawablePixelsFromTheBottomLeft) {
  struct Case {
    Vector2 point, window, drawable, expected;
  };
  const Case cases[] = {
      {{0, 0}, {540, 960}, {540, 960}, {0, 960}},      // top-left corner
      {{540, 960}, {540, 960}, {540, 960}, {540, 0}},  // bottom-right corner
      {{400, 100}, {540, 960}, {540, 960}, {400, 860}},
      {{270, 240}, {540, 960}, {1080, 1920}, {540, 1440}},  // high-DPI: two pixels per unit
  };
  for (const Case& c : cases) {
    const Vector2 got = WindowPointToPixels(c.point, c.window, c.drawable);
    EXPECT_NEAR(got.x, c.expected.x, 1e-4) << c.point.x << "," << c.point.y;
    EXPECT_NEAR(got.y, c.expected.y, 1e-4) << c.point.x << "," << c.point.y;
  }
  // Touch coordinates are fractions of the drawable with y pointing down: 0.75 of 1080 is 810, and
  // 1 - 0.25 of 1920 is 1440.
  const Vector2 touch = TouchToPixels({0.75f, 0.25f}, {1080, 1920});
  EXPECT_NEAR(touch.x, 810, 1e-3);
  EXPECT_NEAR(touch.y, 1440, 1e-3);
}

}  // namespace
