// engine::audio::AudioClip: one decoded sound, kept whole in memory.
//
// A clip is immutable once made, so the audio thread may read its samples while the main thread
// holds it; it is shared as an AudioClipPtr. Samples are floats in -1..1, interleaved by frame
// (a frame is one sample per channel: L R L R ... for stereo).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine::audio {

class AudioClip {
 public:
  // `samples` holds frames * channels values. Throws std::invalid_argument when the sample rate
  // or the channel count is not positive, or the samples do not fill whole frames.
  AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

  // The file name without its extension ("Decide" for "Audio/SE/Decide.ogg").
  const std::string& Name() const { return _name; }
  // Frames per second.
  int SampleRate() const { return _sampleRate; }
  int Channels() const { return _channels; }
  // Length in frames (samples per channel).
  std::size_t Frames() const { return _frames; }
  // Length in seconds.
  double Length() const { return static_cast<double>(_frames) / _sampleRate; }
  const std::vector<float>& Samples() const { return _samples; }
  float Sample(std::size_t frame, int channel) const { return _samples[frame * _channels + channel]; }

 private:
  std::string _name;
  int _sampleRate;
  int _channels;
  std::size_t _frames;
  std::vector<float> _samples;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine::audio
