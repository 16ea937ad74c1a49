// One band-limited oscillator (sine, saw, square, triangle) whose frequency may change every
// sample. Saw and square use polynomial band-limited steps, so high notes do not alias harshly.
#pragma once

namespace snowlark::synth {

class Oscillator {
 public:
  enum class Shape { Sine, Saw, Square, Triangle };

  Oscillator(Shape shape, int sampleRate, double startPhase = 0.0)
      : _shape(shape), _sampleRate(sampleRate), _phase(startPhase) {}

  // The next sample at `frequency` Hz, in [-1, 1].
  float Next(double frequency);

 private:
  Shape _shape;
  int _sampleRate;
  double _phase;  // 0..1
};

}  // namespace snowlark::synth
