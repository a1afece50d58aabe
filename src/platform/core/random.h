// The shared random source. The game never seeds it; tests may, for repeatable draws.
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

  // Integer in [min, max); returns min when max <= min.
  int Range(int min, int max);
  // Float in [min, max], both ends included.
  float Range(float min, float max);
  // Float in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }

 private:
  std::mt19937 generator_;
};

}  // namespace platform
