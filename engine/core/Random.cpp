#include "engine/core/Random.h"

#include "engine/core/CoreServices.h"

namespace engine {

int RandomSource::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // 64-bit arithmetic so that the full int range cannot overflow.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  std::uniform_int_distribution<uint64_t> d(0, span - 1);
  return static_cast<int>(minInclusive + static_cast<int64_t>(d(_gen)));
}

float RandomSource::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  // Draw in [0, 1] inclusive so both ends can occur.
  double u = static_cast<double>(_gen() >> 11) / static_cast<double>((uint64_t{1} << 53) - 1);
  return static_cast<float>(minInclusive + (maxInclusive - minInclusive) * u);
}

int Random::Range(int minInclusive, int maxExclusive) { return CoreServices::Current().GetRandom().Range(minInclusive, maxExclusive); }
float Random::Range(float minInclusive, float maxInclusive) { return CoreServices::Current().GetRandom().Range(minInclusive, maxInclusive); }
float Random::Value() { return CoreServices::Current().GetRandom().Value(); }
void Random::InitState(uint64_t seed) { CoreServices::Current().GetRandom().Seed(seed); }

}  // namespace engine
