/*
 * Pins down the angle and random number conventions: Euler angles in degrees as (pitch, yaw,
 * roll), and half-open integer ranges. Each random test seeds its sources first, so its draws are
 * the same on every run.
 */
#include "platform/core/math.h"

#include <gtest/gtest.h>

#include "platform/core/random.h"

using namespace platform;

namespace {

TEST(Euler, PositiveYawTurnsForwardTowardsRight) {
  // Turning +z by 45 degrees about y gives (sin 45, 0, cos 45); a yaw of the opposite sign would
  // make x negative.
  const Vector3 forward = EulerToQuaternion({0, 45, 0}) * Vector3(0, 0, 1);
  EXPECT_NEAR(forward.x, std::sqrt(0.5f), 1e-5);
  EXPECT_NEAR(forward.z, std::sqrt(0.5f), 1e-5);
}

TEST(Euler, ComposesYawThenPitchThenRoll) {
  const Quaternion q = EulerToQuaternion({30, 60, 10});
  const Quaternion expected =
      AngleAxis(60, {0, 1, 0}) * AngleAxis(30, {1, 0, 0}) * AngleAxis(10, {0, 0, 1});
  // q and -q are the same rotation, so the sign of the dot product is dropped.
  EXPECT_NEAR(std::abs(glm::dot(q, expected)), 1.0f, 1e-6);
}

TEST(Euler, RoundTripsIntoZeroTo360) {
  struct Case {
    Vector3 in, out;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},   {{0, -20, 0}, {0, 340, 0}},   {{10, 200, -30}, {10, 200, 330}},
      {{0, 360, 0}, {0, 0, 0}}, {{-45, 90, 5}, {315, 90, 5}},
  };
  for (const Case& c : cases) {
    const Vector3 e = QuaternionToEuler(EulerToQuaternion(c.in));
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(e[i], c.out[i], 1e-3) << "axis " << i << " of case " << c.in.y;
  }
}

TEST(Random, DrawsStayInTheirRangesAndReachTheEnds) {
  Random random;
  random.Seed(7);
  bool saw_low = false, saw_high = false;
  for (int i = 0; i < 2000; ++i) {
    const int v = random.Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    saw_low |= v == 0;
    // The upper bound is exclusive for integers, so 2 is the highest draw.
    saw_high |= v == 2;
    const float f = random.Range(1.0f, 2.0f);
    ASSERT_GE(f, 1.0f);
    ASSERT_LE(f, 2.0f);
  }
  EXPECT_TRUE(saw_low && saw_high);
  // An empty range returns its bound.
  EXPECT_EQ(random.Range(5, 5), 5);
}

TEST(Random, SeededSourcesRepeat) {
  Random a, b;
  a.Seed(42);
  b.Seed(42);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

}  // namespace
