// The voices the music and the effects are played on. Each call renders one note, mono, at
// full level, from its first sample (0) to its last (0); the caller sets gain and pan when it
// places the note. Noise comes from one seeded source, so the same calls give the same sound.
#pragma once

#include <cstdint>
#include <vector>

#include "NoiseSource.h"

namespace snowlark::synth {

class Instruments {
 public:
  Instruments(int sampleRate, std::uint32_t seed) : _sampleRate(sampleRate), _noise(seed) {}

  int SampleRate() const { return _sampleRate; }

  // Tuned voices: frequency in Hz, gate = seconds the note is held.
  std::vector<float> Bell(double frequency, double gate);       // FM glass bell, for arpeggios
  std::vector<float> Pad(double frequency, double gate);        // slow detuned saws, low-passed
  std::vector<float> SoftBass(double frequency, double gate);   // round sine bass
  std::vector<float> DriveBass(double frequency, double gate);  // plucky filtered saw bass
  std::vector<float> Flute(double frequency, double gate);      // breathy sine lead with vibrato
  std::vector<float> Lead(double frequency, double gate);       // bright pulse lead with vibrato
  std::vector<float> Pluck(double frequency, double gate);      // short filtered saw stab
  std::vector<float> Beep(double frequency, double gate);       // clean sine-and-square signal

  // Percussion: fixed length.
  std::vector<float> Kick(double punch);  // punch 0..1: how hard the pitch drop hits
  std::vector<float> Snare();
  std::vector<float> Hat(bool open);
  std::vector<float> Shaker();
  std::vector<float> Jingle();  // small sleigh-bell shake
  std::vector<float> Cymbal();

  // Effects' raw material.
  std::vector<float> Whoosh(double seconds);  // band-passed noise sweeping up and back down
  std::vector<float> Thump(double seconds);   // deep body hit with a falling pitch
  std::vector<float> Crunch(double seconds);  // packed snow breaking: grains of low noise

 private:
  std::size_t FramesFor(double seconds) const;

  int _sampleRate;
  NoiseSource _noise;
};

}  // namespace snowlark::synth
