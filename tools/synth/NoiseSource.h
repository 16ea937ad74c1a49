// White noise from a fixed seed, so every build writes the same clips.
#pragma once

#include <cstdint>

namespace snowlark::synth {

class NoiseSource {
 public:
  explicit NoiseSource(std::uint32_t seed) : _state(seed != 0 ? seed : 0x9E3779B9u) {}

  // Uniform in [-1, 1).
  float Next() {
    // xorshift32: tiny, and the same on every compiler and standard library.
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return static_cast<float>(_state >> 8) * (2.0f / 16777216.0f) - 1.0f;
  }

  // Uniform in [0, 1).
  double NextUnit() { return (Next() + 1.0) * 0.5; }

 private:
  std::uint32_t _state;
};

}  // namespace snowlark::synth
