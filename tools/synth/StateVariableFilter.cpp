/*
 * Runs each sample through two integrators solved together, their state carrying into the next
 * call, so one instance serves one continuous signal.
 */
#include "StateVariableFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace snowlark::synth {

StateVariableFilter::Outputs StateVariableFilter::Process(float input, double cutoff, double q) {
  if (cutoff != _cutoff || q != _q) {
    _cutoff = cutoff;
    _q = q;
    // The tangent blows up at half the sample rate, so at 48000 Hz a cutoff of 30000 becomes
    // 21600.
    const double fc = std::clamp(cutoff, 10.0, _sampleRate * 0.45);
    const double g = std::tan(std::numbers::pi * fc / _sampleRate);
    _k = 1.0 / std::max(q, 0.1);
    _a1 = 1.0 / (1.0 + g * (g + _k));
    _a2 = g * _a1;
    _a3 = g * _a2;
  }
  const double k = _k, a1 = _a1, a2 = _a2, a3 = _a3;
  const double v3 = input - _ic2;
  const double v1 = a1 * _ic1 + a2 * v3;
  const double v2 = _ic2 + a2 * _ic1 + a3 * v3;
  // v1 and v2 both need the old states, so these change last.
  _ic1 = 2.0 * v1 - _ic1;
  _ic2 = 2.0 * v2 - _ic2;
  return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(input - k * v1 - v2)};
}

}  // namespace snowlark::synth
