// The shared random source of one engine. The game never seeds it; the program seeds it from
// --seed (or a drawn seed it reports), and tests seed it, so any run can be replayed.
//   int i = engine.random().Range(0, 10);        // 0..9
//   float f = engine.random().Range(0.0f, 1.0f);  // 0..1, both ends included
#pragma once

#include <cstdint>
#include <random>

namespace platform {

class Random {
 public:
  Random();  // seeded from the system's entropy source
  void Seed(std::uint32_t seed);
  // The seed of the current sequence (the drawn one until Seed is called).
  std::uint32_t CurrentSeed() const { return seed_; }

  // Integer in [min, max); returns min when max <= min.
  int Range(int min, int max);
  // Float in [min, max], both ends included.
  float Range(float min, float max);
  // Float in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }

 private:
  std::uint32_t seed_;
  std::mt19937 generator_;
};

}  // namespace platform
