// A block of float samples, interleaved by channel, that instruments and effects are mixed into.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace snowlark::synth {

class AudioBuffer {
 public:
  AudioBuffer(int channels, std::size_t frames, int sampleRate);

  int Channels() const { return _channels; }
  std::size_t Frames() const { return _frames; }
  int SampleRate() const { return _sampleRate; }
  double Seconds() const { return static_cast<double>(_frames) / _sampleRate; }

  float& At(std::size_t frame, int channel) { return _samples[frame * _channels + channel]; }
  float At(std::size_t frame, int channel) const { return _samples[frame * _channels + channel]; }
  const std::vector<float>& Interleaved() const { return _samples; }

  // Adds a mono voice from startFrame on, panned from -1 (left) to +1 (right) with constant
  // power; a mono buffer ignores the pan. With wrap, what runs past the end comes in again at
  // the start, exactly as it sounds when the clip loops; without it, the excess is dropped.
  void Mix(std::span<const float> voice, std::int64_t startFrame, float gain, float pan, bool wrap);

  // Adds another buffer of the same shape, sample for sample.
  void Add(const AudioBuffer& other, float gain);

  float Peak() const;
  void Scale(float factor);
  // Rounds off samples nearing `ceiling` (tanh), so none passes it; quiet ones barely change.
  void SoftLimit(float ceiling);
  // Raises the first `in` seconds from silence and lowers the last `out` seconds to it.
  void FadeEnds(double in, double out);

 private:
  int _channels;
  std::size_t _frames;
  int _sampleRate;
  std::vector<float> _samples;
};

}  // namespace snowlark::synth
