/*
 * Renders notes and hits as mono sample vectors. A tuned voice sizes its buffer as gate plus
 * release, then works sample by sample: time from the index, a raw wave, often a filter, and last
 * the envelope's level. Percussion and effects have no gate and carry their own decay shapes.
 * Every voice ends in SettleTail, which pins both ends to 0. Oscillators and filters are made
 * afresh in each call, but the noise source runs on from one call to the next, so the order of
 * calls is part of the sound.
 */
#include "Instruments.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Envelope.h"
#include "Oscillator.h"
#include "Pitch.h"
#include "StateVariableFilter.h"

namespace snowlark::synth {

namespace {
constexpr double TWO_PI = 2.0 * std::numbers::pi;

// A short raised-cosine fade over the last frames guarantees the exact 0 at the end, whatever
// a decay left there.
void SettleTail(std::vector<float>& voice, std::size_t fadeFrames) {
  // Without this, a voice shorter than its fade would make the unsigned index below wrap round.
  fadeFrames = std::min(fadeFrames, voice.size());
  for (std::size_t i = 0; i < fadeFrames; ++i) {
    // Counting from i + 1 brings x to exactly 1 on the last sample, where the factor is 0. A fade
    // of 4 frames gives about 0.85, 0.5, 0.15 and 0.
    const double x = static_cast<double>(i + 1) / static_cast<double>(fadeFrames);
    voice[voice.size() - fadeFrames + i] *= static_cast<float>(0.5 + 0.5 * std::cos(std::numbers::pi * x));
  }
  if (!voice.empty()) voice.front() = 0.0f;
}

// A filter sweep moves its cutoff this often, in samples, not every sample: under a millisecond,
// too quick to hear as steps, and the filter's coefficients are worked out a 32nd as often.
constexpr std::size_t SWEEP_STEP = 32;

// sin(2 pi f t) at a fixed frequency, sample after sample, as a point turned round a circle: no
// sine to work out for each sample (a double's rounding drifts by far less than a 16-bit step
// over a note).
class Phasor {
 public:
  // One step turns the point by the angle the wave covers in one sample.
  Phasor(double frequency, int sampleRate)
      : _stepCos(std::cos(TWO_PI * frequency / sampleRate)), _stepSin(std::sin(TWO_PI * frequency / sampleRate)) {}
  // Reading does not advance the wave; the caller must call Step once per sample to stay in time.
  double Sin() const { return _sin; }
  void Step() {
    // The angle-sum formulas turn the point by one step. The new cosine waits in c because the
    // sine's update still needs the old one.
    const double c = _cos * _stepCos - _sin * _stepSin;
    _sin = _sin * _stepCos + _cos * _stepSin;
    _cos = c;
  }

 private:
  double _stepCos, _stepSin;
  double _cos = 1.0, _sin = 0.0;
};

// Slow vibrato that fades in after the note has settled, in cents.
double Vibrato(double t, double rate, double depthCents, double delay) {
  // With a delay of 0.2 the pitch is steady for 0.2 s and the wobble reaches full depth at 0.45 s.
  // The result is a factor to multiply the frequency by, not an offset in Hz.
  const double fadeIn = std::clamp((t - delay) / 0.25, 0.0, 1.0);
  return CentsToRatio(depthCents * fadeIn * std::sin(TWO_PI * rate * t));
}
}  // namespace

// The extra frame makes room for the sample at the end time itself, where an envelope has reached
// 0: 0.5 s at 44100 Hz gives 22051 frames. A negative length counts as 0 and still gives one
// frame, so no voice is empty.
std::size_t Instruments::FramesFor(double seconds) const {
  return static_cast<std::size_t>(std::ceil(std::max(seconds, 0.0) * _sampleRate)) + 1;
}

// A sine whose phase is pushed by another at three times its frequency, with a quiet octave on
// top. Sustain is 0, so the note dies away even while it is held.
std::vector<float> Instruments::Bell(double frequency, double gate) {
  const Envelope env{0.002, 0.45, 0.0, 0.35};
  std::vector<float> out(FramesFor(env.Length(gate)));
  // The two decays, exp(-t / 0.12) and exp(-t / 0.2), as products that fall a step a sample.
  const double indexFall = std::exp(-1.0 / (0.12 * _sampleRate)), shimmerFall = std::exp(-1.0 / (0.2 * _sampleRate));
  double indexDecay = 1.0, shimmerDecay = 1.0;
  Phasor third(frequency * 3.0, _sampleRate), octave(frequency * 2.0, _sampleRate);
  // The running products and phasors advance in the loop header, so they stay in step with i.
  // After i samples indexDecay equals exp(-t / 0.12).
  for (std::size_t i = 0; i < out.size(); ++i, indexDecay *= indexFall, shimmerDecay *= shimmerFall, third.Step(), octave.Step()) {
    const double t = static_cast<double>(i) / _sampleRate;
    // The modulation depth falls from 1.85 to 0.25, so the strike is bright and the ring nearly a
    // pure sine.
    const double index = 1.6 * indexDecay + 0.25;
    const double modulator = index * third.Sin();
    const double body = std::sin(TWO_PI * frequency * t + modulator);
    const double shimmer = 0.18 * shimmerDecay * octave.Sin();
    // Body and shimmer together reach at most 1.18, so the factor 0.8 keeps the note below 0.95.
    out[i] = static_cast<float>((body + shimmer) * env.Level(t, gate) * 0.8);
  }
  SettleTail(out, 64);
  return out;
}

std::vector<float> Instruments::Pad(double frequency, double gate) {
  const Envelope env{0.6, 0.8, 0.8, 1.2};
  std::vector<float> out(FramesFor(env.Length(gate)));
  const double detune[3] = {CentsToRatio(-8.0), 1.0, CentsToRatio(7.0)};  // ratios, worked out once
  // Each saw takes its own draw from the shared noise source. Braces evaluate their entries in
  // written order, so the same seed gives each saw the same draw every time.
  Oscillator saws[3] = {{Oscillator::Shape::Saw, _sampleRate, _noise.NextUnit()},
                        {Oscillator::Shape::Saw, _sampleRate, _noise.NextUnit()},
                        {Oscillator::Shape::Saw, _sampleRate, _noise.NextUnit()}};
  StateVariableFilter filter(_sampleRate);
  double cutoff = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / _sampleRate;
    double mix = 0.0;
    for (int v = 0; v < 3; ++v) mix += saws[v].Next(frequency * detune[v]);
    // The filter opens a little as the note swells, like a bowed string.
    const double level = env.Level(t, gate);
    // The step test is true at i = 0, so the cutoff is set before its first use. At 220 Hz it
    // moves between 462 Hz in silence and 660 Hz at full level; above 800 Hz the 2400 cap takes
    // over.
    if (i % SWEEP_STEP == 0) cutoff = std::min(frequency * 3.0, 2400.0) * (0.7 + 0.3 * level);
    const auto f = filter.Process(static_cast<float>(mix / 3.0), cutoff, 0.6);
    out[i] = static_cast<float>(f.low * level);
  }
  SettleTail(out, 256);
  return out;
}

std::vector<float> Instruments::SoftBass(double frequency, double gate) {
  const Envelope env{0.012, 0.4, 0.65, 0.18};
  std::vector<float> out(FramesFor(env.Length(gate)));
  Oscillator triangle(Oscillator::Shape::Triangle, _sampleRate);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / _sampleRate;
    const double sine = std::sin(TWO_PI * frequency * t);
    // The squared sine equals 0.5 - 0.5 cos of twice the angle, so the last term adds a quiet
    // octave that warms the tone.
    const double value = 0.75 * sine + 0.25 * triangle.Next(frequency) + 0.12 * sine * sine;
    out[i] = static_cast<float>(value * env.Level(t, gate));
  }
  SettleTail(out, 128);
  return out;
}

// The pluck comes from the filter more than the envelope: the level settles at 0.55 while the note
// is held, but the brightness is gone within a fraction of a second.
std::vector<float> Instruments::DriveBass(double frequency, double gate) {
  const Envelope env{0.003, 0.15, 0.55, 0.04};
  std::vector<float> out(FramesFor(env.Length(gate)));
  Oscillator saw(Oscillator::Shape::Saw, _sampleRate);
  Oscillator sub(Oscillator::Shape::Square, _sampleRate);
  StateVariableFilter filter(_sampleRate);
  double cutoff = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / _sampleRate;
    // The square runs at half the frequency, an octave below the saw, to give the note weight.
    const double raw = 0.65 * saw.Next(frequency) + 0.35 * sub.Next(frequency * 0.5);
    // Starts at 2450 Hz and falls toward 250; after 0.07 s it is near 1060. The sweep ignores the
    // note's pitch, so high notes lose more of their overtones.
    if (i % SWEEP_STEP == 0) cutoff = 250.0 + 2200.0 * std::exp(-t / 0.07);
    const auto f = filter.Process(static_cast<float>(raw), cutoff, 1.1);
    out[i] = static_cast<float>(f.low * env.Level(t, gate));
  }
  SettleTail(out, 64);
  return out;
}

std::vector<float> Instruments::Flute(double frequency, double gate) {
  const Envelope env{0.07, 0.3, 0.85, 0.3};
  std::vector<float> out(FramesFor(env.Length(gate)));
  Oscillator triangle(Oscillator::Shape::Triangle, _sampleRate);
  StateVariableFilter breath(_sampleRate);
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / _sampleRate;
    const double f = frequency * Vibrato(t, 5.0, 10.0, 0.2);
    // The phase is summed step by step because the vibrato moves f. Using sin(2 pi f t) would
    // apply each change of f to the whole time elapsed, and the pitch would swing more and more
    // widely as the note goes on.
    phase += f / _sampleRate;
    phase -= std::floor(phase);
    const double tone = std::sin(TWO_PI * phase) + 0.2 * triangle.Next(f * 2.0);
    // The breath is noise in a band around the octave above the note. It takes one draw per
    // sample, so a longer flute note changes the noise of whatever is rendered after it.
    const double air = breath.Process(_noise.Next(), frequency * 2.0, 1.5).band * 0.25;
    out[i] = static_cast<float>((tone + air) * 0.8 * env.Level(t, gate));
  }
  SettleTail(out, 128);
  return out;
}

std::vector<float> Instruments::Lead(double frequency, double gate) {
  const Envelope env{0.008, 0.25, 0.75, 0.1};
  std::vector<float> out(FramesFor(env.Length(gate)));
  Oscillator pulse(Oscillator::Shape::Square, _sampleRate);
  // The fixed 0.3 means a lead takes nothing from the noise source, unlike Pad and Pluck.
  Oscillator saw(Oscillator::Shape::Saw, _sampleRate, 0.3);
  StateVariableFilter filter(_sampleRate);
  const double sawDetune = CentsToRatio(6.0);
  double cutoff = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / _sampleRate;
    const double f = frequency * Vibrato(t, 5.5, 14.0, 0.18);
    // The saw runs 6 cents sharp of the pulse, so the two drift slowly against each other and
    // thicken the tone. Both follow the same vibrato, which keeps that interval constant.
    const double raw = 0.55 * pulse.Next(f) + 0.45 * saw.Next(f * sawDetune);
    if (i % SWEEP_STEP == 0) cutoff = 1800.0 + 2500.0 * std::exp(-t / 0.12);
    out[i] = static_cast<float>(filter.Process(static_cast<float>(raw), cutoff, 0.8).low * env.Level(t, gate));
  }
  SettleTail(out, 64);
  return out;
}

std::vector<float> Instruments::Pluck(double frequency, double gate) {
  const Envelope env{0.002, 0.12, 0.25, 0.08};
  std::vector<float> out(FramesFor(env.Length(gate)));
  // Two separate declarations fix the order of the draws: a takes the first, b the second.
  Oscillator a(Oscillator::Shape::Saw, _sampleRate, _noise.NextUnit());
  Oscillator b(Oscillator::Shape::Saw, _sampleRate, _noise.NextUnit());
  StateVariableFilter filter(_sampleRate);
  const double low = frequency * CentsToRatio(-5.0), high = frequency * CentsToRatio(5.0);
  double cutoff = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / _sampleRate;
    const double raw = 0.5 * (a.Next(low) + b.Next(high));
    // Falls from 4000 Hz toward 500 with a time constant of 0.05 s, faster than the envelope's
    // 0.12, so the note dulls before it fades.
    if (i % SWEEP_STEP == 0) cutoff = 500.0 + 3500.0 * std::exp(-t / 0.05);
    out[i] = static_cast<float>(filter.Process(static_cast<float>(raw), cutoff, 0.9).low * env.Level(t, gate));
  }
  SettleTail(out, 64);
  return out;
}

std::vector<float> Instruments::Beep(double frequency, double gate) {
  const Envelope env{0.004, 0.2, 0.7, 0.06};
  std::vector<float> out(FramesFor(env.Length(gate)));
  Oscillator square(Oscillator::Shape::Square, _sampleRate);
  StateVariableFilter filter(_sampleRate);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / _sampleRate;
    const double sine = std::sin(TWO_PI * frequency * t);
    // A square wave holds only odd harmonics, so a cutoff at 2.5 times the pitch passes the
    // fundamental and softens everything from the third up. It follows the note, so the tone
    // colour is alike at every pitch.
    const double edge = filter.Process(square.Next(frequency), frequency * 2.5, 0.7).low;
    out[i] = static_cast<float>((0.7 * sine + 0.3 * edge) * env.Level(t, gate));
  }
  SettleTail(out, 64);
  return out;
}

std::vector<float> Instruments::Kick(double punch) {
  const double length = 0.42;
  std::vector<float> out(FramesFor(length));
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / _sampleRate;
    // At punch 1 the pitch drops from 198 Hz to 48, at punch 0 from 108. As the pitch moves, the
    // phase has to be accumulated.
    const double f = 48.0 + (60.0 + 90.0 * punch) * std::exp(-t / 0.035);
    phase += f / _sampleRate;
    const double body = std::sin(TWO_PI * phase) * std::exp(-t / 0.16);
    // Noise is drawn only in the first 4 ms, 177 samples at 44100 Hz. The count does not depend on
    // punch, so changing punch leaves later noise as it was.
    const double click = t < 0.004 ? _noise.Next() * (1.0 - t / 0.004) * 0.3 * punch : 0.0;
    const double attack = std::min(1.0, t / 0.0015);
    out[i] = static_cast<float>((body + click) * attack);
  }
  // The body is still at about 7 percent when the buffer ends, so the tail fade is long, about 12
  // ms at 44100 Hz.
  SettleTail(out, 512);
  return out;
}

std::vector<float> Instruments::Snare() {
  std::vector<float> out(FramesFor(0.28));
  StateVariableFilter filter(_sampleRate);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / _sampleRate;
    // The noise outlasts the tone, 0.075 s against 0.04, so the drum's pitch is heard only in the
    // strike.
    const double noise = filter.Process(_noise.Next(), 2200.0, 0.6).band * 1.6 * std::exp(-t / 0.075);
    const double tone = std::sin(TWO_PI * 185.0 * t) * 0.6 * std::exp(-t / 0.04);
    out[i] = static_cast<float>((noise + tone) * std::min(1.0, t / 0.001));
  }
  SettleTail(out, 256);
  return out;
}

std::vector<float> Instruments::Hat(bool open) {
  const double decay = open ? 0.16 : 0.022;
  // Each length spans several decay times: about 4 for the closed hat and 3 for the open one,
  // leaving 2 to 4 percent for SettleTail to remove.
  std::vector<float> out(FramesFor(open ? 0.5 : 0.09));
  StateVariableFilter filter(_sampleRate);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / _sampleRate;
    const double noise = filter.Process(_noise.Next(), 7500.0, 0.7).high;
    out[i] = static_cast<float>(noise * std::exp(-t / decay) * std::min(1.0, t / 0.0008));
  }
  SettleTail(out, 128);
  return out;
}

std::vector<float> Instruments::Shaker() {
  std::vector<float> out(FramesFor(0.11));
  StateVariableFilter filter(_sampleRate);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / _sampleRate;
    const double noise = filter.Process(_noise.Next(), 6000.0, 1.0).band;
    // A 12 ms rise, far slower than the hat's 0.8 ms, gives a swish rather than a tick. The shape
    // peaks near 0.71 at the end of that rise.
    const double shape = std::min(1.0, t / 0.012) * std::exp(-t / 0.035);
    out[i] = static_cast<float>(noise * shape * 1.5);
  }
  SettleTail(out, 128);
  return out;
}

std::vector<float> Instruments::Jingle() {
  // Three small bells, shaken twice: inharmonic partials with quick decays.
  const double partials[3] = {3170.0, 4630.0, 6210.0};
  const double hits[3] = {0.0, 0.014, 0.031};
  std::vector<float> out(FramesFor(0.3));
  double phases[3] = {_noise.NextUnit(), _noise.NextUnit(), _noise.NextUnit()};
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / _sampleRate;
    double value = 0.0;
    for (double hit : hits) {
      // A hit still to come would have a negative local time, which would make its decay grow and
      // its attack negative.
      if (t < hit) continue;
      const double local = t - hit;
      for (int p = 0; p < 3; ++p) {
        // The sine runs on t, not local, so each partial keeps one continuous wave through all the
        // hits and only its level restarts. Higher partials die sooner: 0.05, 0.04 and 0.03 s.
        value += std::sin(TWO_PI * (partials[p] * t + phases[p])) * std::exp(-local / (0.05 - 0.01 * p)) *
                 std::min(1.0, local / 0.0015);
      }
    }
    out[i] = static_cast<float>(value * 0.25);
  }
  SettleTail(out, 256);
  return out;
}

std::vector<float> Instruments::Cymbal() {
  std::vector<float> out(FramesFor(1.8));
  StateVariableFilter high(_sampleRate);
  StateVariableFilter shimmer(_sampleRate);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / _sampleRate;
    const float n = _noise.Next();
    // Both filters hear the same noise sample, so the band around 9000 Hz reinforces the hiss
    // rather than adding a second one, and each frame costs a single draw.
    const double noise = high.Process(n, 5000.0, 0.6).high + 0.5 * shimmer.Process(n, 9000.0, 2.0).band;
    out[i] = static_cast<float>(noise * std::exp(-t / 0.45) * std::min(1.0, t / 0.002) * 0.7);
  }
  SettleTail(out, 1024);
  return out;
}

std::vector<float> Instruments::Whoosh(double seconds) {
  std::vector<float> out(FramesFor(seconds));
  StateVariableFilter filter(_sampleRate);
  StateVariableFilter body(_sampleRate);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double x = static_cast<double>(i) / static_cast<double>(out.size());
    // Air rushing past: the band climbs fast and eases back down, loudest a third of the way in.
    const double sweep = std::sin(std::numbers::pi * std::pow(x, 0.6));
    // The sweep is exponential, so equal steps of it are equal musical intervals: 350 Hz at 0,
    // about 1212 at 0.5 and 4200 at 1. It peaks at x near 0.31, just after the loudness peaks near
    // 0.28.
    const double cutoff = 350.0 * std::pow(12.0, sweep);
    const float n = _noise.Next();
    const double air = filter.Process(n, cutoff, 1.8).band + 0.4 * body.Process(n, cutoff * 0.5, 0.7).low;
    const double shape = std::pow(std::sin(std::numbers::pi * std::pow(x, 0.55)), 2.0);
    out[i] = static_cast<float>(air * shape * 1.4);
  }
  SettleTail(out, 64);
  return out;
}

// The decay is fixed whatever the length asked for: at 0.2 s the body is still at 37 percent and
// only SettleTail closes it.
std::vector<float> Instruments::Thump(double seconds) {
  std::vector<float> out(FramesFor(seconds));
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / _sampleRate;
    const double f = 55.0 + 170.0 * std::exp(-t / 0.05);
    phase += f / _sampleRate;
    // The overtone uses the same phase doubled, so it stays locked an octave above the falling
    // pitch.
    const double body = std::sin(TWO_PI * phase) + 0.3 * std::sin(TWO_PI * phase * 2.0) * std::exp(-t / 0.04);
    out[i] = static_cast<float>(body * std::exp(-t / 0.2) * std::min(1.0, t / 0.002));
  }
  SettleTail(out, 512);
  return out;
}

std::vector<float> Instruments::Crunch(double seconds) {
  std::vector<float> out(FramesFor(seconds));
  StateVariableFilter filter(_sampleRate);
  // Grains: a handful of short noise bursts, denser at first, as the snowman falls apart.
  std::vector<double> grainStarts;
  double when = 0.0;
  // All grain times are drawn before any audio noise. A length of 0 skips the loop, and with it
  // the division by seconds.
  while (when < seconds * 0.7) {
    grainStarts.push_back(when);
    // Gaps widen as the sound goes on: a draw of 0.5 gives about 10 ms at the start and 27 ms near
    // the end. The fixed 6 ms moves the loop on even when a draw is 0.
    when += 0.006 + 0.05 * _noise.NextUnit() * (when / seconds + 0.15);
  }
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / _sampleRate;
    double grain = 0.0;
    for (double start : grainStarts) {
      // A grain is cut off after 0.03 s, when it is down to about 2 percent. Overlapping grains
      // add up.
      if (t >= start && t < start + 0.03) grain += std::exp(-(t - start) / 0.008);
    }
    const double cutoff = 700.0 + 4000.0 * std::exp(-t / 0.12);
    const double noise = filter.Process(_noise.Next(), cutoff, 0.8).low;
    // Grains only raise the level from a floor of 0.5, so the noise never drops out between them.
    // The cap of 1.5 holds the factor to 1.25 where many overlap.
    const double shape = std::exp(-t / 0.18) * (0.5 + 0.5 * std::min(grain, 1.5)) * std::min(1.0, t / 0.002);
    out[i] = static_cast<float>(noise * shape * 1.8);
  }
  SettleTail(out, 512);
  return out;
}

}  // namespace snowlark::synth
