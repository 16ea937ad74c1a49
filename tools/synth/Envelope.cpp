#include "Envelope.h"

#include <algorithm>
#include <cmath>

namespace snowlark::synth {

namespace {
double HeldLevel(const Envelope& e, double t) {
  if (t <= 0.0) return 0.0;
  if (t < e.attack) return t / e.attack;
  if (e.decay <= 0.0) return e.sustain;
  return e.sustain + (1.0 - e.sustain) * std::exp(-(t - e.attack) / e.decay);
}
}  // namespace

double Envelope::Level(double t, double gate) const {
  if (t < gate) return HeldLevel(*this, t);
  const double atGateOff = HeldLevel(*this, gate);
  if (release <= 0.0) return 0.0;
  const double x = std::clamp((t - gate) / release, 0.0, 1.0);
  // A cubic fall: steep at first like an exponential, but it lands on 0 with zero slope.
  const double fall = (1.0 - x) * (1.0 - x) * (1.0 - x);
  return atGateOff * fall;
}

}  // namespace snowlark::synth
