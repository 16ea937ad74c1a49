/*
 * Keeps interleaved samples and mixes into them in place. Sums are not clipped, so levels may pass
 * full scale until a caller measures them with Peak and lowers them with Scale or SoftLimit.
 */
#include "AudioBuffer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace snowlark::synth {

AudioBuffer::AudioBuffer(int channels, std::size_t frames, int sampleRate)
    : _channels(channels), _frames(frames), _sampleRate(sampleRate), _samples(frames * channels, 0.0f) {
  if (channels < 1 || channels > 2) throw std::invalid_argument("AudioBuffer: 1 or 2 channels only");
}

void AudioBuffer::Mix(std::span<const float> voice, std::int64_t startFrame, float gain, float pan, bool wrap) {
  // Wrapping takes a remainder by the frame count, which must not be 0.
  if (_frames == 0) return;
  float gains[2] = {gain, gain};
  if (_channels == 2) {
    // Pan -1 to 1 becomes an angle from 0 to a quarter turn. At the centre cos and sin times sqrt2
    // are both 1, so the gain is unchanged; hard left gives 1.414 and 0.
    const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * std::numbers::pi / 4.0;
    gains[0] = gain * static_cast<float>(std::cos(angle) * std::numbers::sqrt2);
    gains[1] = gain * static_cast<float>(std::sin(angle) * std::numbers::sqrt2);
  }
  const auto frames = static_cast<std::int64_t>(_frames);
  for (std::size_t i = 0; i < voice.size(); ++i) {
    std::int64_t frame = startFrame + static_cast<std::int64_t>(i);
    if (wrap) {
      // The remainder keeps a negative sign: with 100 frames, -1 stays -1, then becomes 99.
      frame %= frames;
      if (frame < 0) frame += frames;
    } else if (frame < 0 || frame >= frames) {
      continue;
    }
    for (int c = 0; c < _channels; ++c) At(static_cast<std::size_t>(frame), c) += voice[i] * gains[c];
  }
}

void AudioBuffer::Add(const AudioBuffer& other, float gain) {
  if (other._channels != _channels || other._frames != _frames) {
    throw std::invalid_argument("AudioBuffer::Add: buffers differ in shape");
  }
  for (std::size_t i = 0; i < _samples.size(); ++i) _samples[i] += other._samples[i] * gain;
}

float AudioBuffer::Peak() const {
  float peak = 0.0f;
  for (float s : _samples) peak = std::max(peak, std::abs(s));
  return peak;
}

void AudioBuffer::Scale(float factor) {
  for (float& s : _samples) s *= factor;
}

void AudioBuffer::FadeEnds(double in, double out) {
  const auto inFrames = static_cast<std::size_t>(in * _sampleRate), outFrames = static_cast<std::size_t>(out * _sampleRate);
  for (std::size_t f = 0; f < _frames; ++f) {
    double k = 1.0;
    if (f < inFrames) k = static_cast<double>(f) / static_cast<double>(inFrames);
    // With 10 frames and 4 to fade, frame 6 gets 3/4 and frame 9 gets 0. Where the two fades
    // overlap, the lower factor wins.
    if (f + outFrames >= _frames && outFrames > 0) k = std::min(k, static_cast<double>(_frames - 1 - f) / static_cast<double>(outFrames));
    for (int c = 0; c < _channels; ++c) At(f, c) *= static_cast<float>(k);
  }
}

void AudioBuffer::SoftLimit(float ceiling) {
  for (float& s : _samples) s = ceiling * std::tanh(s / ceiling);
}

}  // namespace snowlark::synth
