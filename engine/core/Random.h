// Uniform random numbers. Unseeded (different every process) unless a test or a flag seeds it.
// A seed gives the same numbers on every platform and standard library: the generator is
// mt19937_64, whose output the C++ standard fixes, and the mappings to ranges are our own
// (the library distributions differ between libstdc++ and libc++).
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class RandomSource {
 public:
  RandomSource() : _gen(std::random_device{}()) {}
  explicit RandomSource(uint64_t seed) : _gen(seed) {}
  void Seed(uint64_t seed) { _gen.seed(seed); }
  // Whole number in [minInclusive, maxExclusive), each equally likely; minInclusive when the
  // range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Float in [minInclusive, maxInclusive]: both ends can occur.
  float Range(float minInclusive, float maxInclusive);
  // Float in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }
  // 64 random bits (a seed for a stream of its own).
  uint64_t NextUint64() { return _gen(); }

 private:
  std::mt19937_64 _gen;
};

// Static access to the running engine's random source.
struct Random {
  static int Range(int minInclusive, int maxExclusive);
  static float Range(float minInclusive, float maxInclusive);
  static float Value();
  static uint64_t NextUint64();
  static void InitState(uint64_t seed);
};

}  // namespace engine
