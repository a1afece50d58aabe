/*
 * Draws integers and floats from one generator, so a replay needs the same seed and the same order
 * of draws.
 */
#include "platform/core/random.h"

namespace platform {

Random::Random() : seed_(std::random_device{}()), generator_(seed_) {}

void Random::Seed(std::uint32_t seed) {
  seed_ = seed;
  generator_.seed(seed);
}

int Random::Range(int min, int max) {
  // An empty range returns without a draw and leaves the sequence where it was.
  if (max <= min) return min;
  // This distribution includes both ends, hence max - 1.
  std::uniform_int_distribution<int> draw(min, max - 1);
  return draw(generator_);
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  // 24 random bits over 2^24 - 1 reach both ends exactly.
  const std::uint32_t bits = generator_() >> 8;
  const float unit = static_cast<float>(bits) / 16777215.0f;
  return min + (max - min) * unit;
}

}  // namespace platform
