#include "engine/core/Random.h"

#include "engine/core/CoreServices.h"

namespace engine {

int RandomSource::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Every int range spans fewer than 2^32 values, so a 32-bit draw scaled by multiplication
  // covers it (Lemire's method); the draws that would favour the low values are thrown back.
  const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  const uint32_t rejectBelow = static_cast<uint32_t>(-span) % span;  // 2^32 mod span
  uint64_t scaled = 0;
  do {
    scaled = (_gen() >> 32) * span;
  } while (static_cast<uint32_t>(scaled) < rejectBelow);
  return static_cast<int>(minInclusive + static_cast<int64_t>(scaled >> 32));
}

float RandomSource::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  // The top 53 bits over 2^53 - 1: [0, 1] with both ends, in plain double arithmetic that
  // every platform rounds alike.
  double u = static_cast<double>(_gen() >> 11) / static_cast<double>((uint64_t{1} << 53) - 1);
  return static_cast<float>(minInclusive + (maxInclusive - minInclusive) * u);
}

int Random::Range(int minInclusive, int maxExclusive) { return CoreServices::Current().GetRandom().Range(minInclusive, maxExclusive); }
float Random::Range(float minInclusive, float maxInclusive) { return CoreServices::Current().GetRandom().Range(minInclusive, maxInclusive); }
float Random::Value() { return CoreServices::Current().GetRandom().Value(); }
uint64_t Random::NextUint64() { return CoreServices::Current().GetRandom().NextUint64(); }
void Random::InitState(uint64_t seed) { CoreServices::Current().GetRandom().Seed(seed); }

}  // namespace engine
