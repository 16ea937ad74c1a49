// Uniform random numbers. Unseeded (different every process) unless a test seeds it.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class RandomSource {
 public:
  RandomSource() : _gen(std::random_device{}()) {}
  void Seed(uint64_t seed) { _gen.seed(seed); }
  // Whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Float in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive);
  // Float in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }

 private:
  std::mt19937_64 _gen;
};

// Static access to the running engine's random source.
struct Random {
  static int Range(int minInclusive, int maxExclusive);
  static float Range(float minInclusive, float maxInclusive);
  static float Value();
  static void InitState(uint64_t seed);
};

}  // namespace engine
