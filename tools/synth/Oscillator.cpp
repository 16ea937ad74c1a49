/*
 * Computes each sample from the current phase and then advances it, so a frequency change bends
 * the pitch without a jump in phase. PolyBlep smooths the steps of the saw and square.
 */
#include "Oscillator.h"

#include <cmath>
#include <numbers>

namespace snowlark::synth {

namespace {
// Correction that rounds the corner of a unit step at phase 0 over one sample either side.
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}
}  // namespace

float Oscillator::Next(double frequency) {
  const double dt = frequency / _sampleRate;
  const double t = _phase;
  double value = 0.0;
  switch (_shape) {
    case Shape::Sine:
      value = std::sin(2.0 * std::numbers::pi * t);
      break;
    case Shape::Saw:
      // At phase 0 the raw saw and the correction are both -1, so the output is 0, midway through
      // the fall.
      value = 2.0 * t - 1.0 - PolyBlep(t, dt);
      break;
    case Shape::Square: {
      value = t < 0.5 ? 1.0 : -1.0;
      value += PolyBlep(t, dt);
      // Shifting by half a cycle puts the falling edge at phase 0, where PolyBlep expects its
      // step.
      double half = t + 0.5;
      if (half >= 1.0) half -= 1.0;
      value -= PolyBlep(half, dt);
      break;
    }
    case Shape::Triangle:
      value = t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t;
      break;
  }
  _phase += dt;
  _phase -= std::floor(_phase);
  return static_cast<float>(value);
}

}  // namespace snowlark::synth
