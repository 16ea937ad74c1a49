#include "StateVariableFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace snowlark::synth {

StateVariableFilter::Outputs StateVariableFilter::Process(float input, double cutoff, double q) {
  const double fc = std::clamp(cutoff, 10.0, _sampleRate * 0.45);
  const double g = std::tan(std::numbers::pi * fc / _sampleRate);
  const double k = 1.0 / std::max(q, 0.1);
  const double a1 = 1.0 / (1.0 + g * (g + k));
  const double a2 = g * a1;
  const double a3 = g * a2;
  const double v3 = input - _ic2;
  const double v1 = a1 * _ic1 + a2 * v3;
  const double v2 = _ic2 + a2 * _ic1 + a3 * v3;
  _ic1 = 2.0 * v1 - _ic1;
  _ic2 = 2.0 * v2 - _ic2;
  return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(input - k * v1 - v2)};
}

}  // namespace snowlark::synth
