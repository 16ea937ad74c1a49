// Two-pole state-variable filter (trapezoidal form): low-, band- and high-pass outputs at once,
// stable while its cutoff moves every sample.
#pragma once

namespace snowlark::synth {

class StateVariableFilter {
 public:
  struct Outputs {
    float low;
    float band;
    float high;
  };

  explicit StateVariableFilter(int sampleRate) : _sampleRate(sampleRate) {}

  // Filters one sample with cutoff in Hz and resonance q (0.5 gentle, 0.707 flat, higher peaks).
  // The coefficients are worked out again only when the cutoff or q changes.
  Outputs Process(float input, double cutoff, double q);

 private:
  int _sampleRate;
  double _ic1 = 0.0;
  double _ic2 = 0.0;
  double _cutoff = -1.0, _q = -1.0;  // what the coefficients below are for
  double _k = 0.0, _a1 = 0.0, _a2 = 0.0, _a3 = 0.0;
};

}  // namespace snowlark::synth
