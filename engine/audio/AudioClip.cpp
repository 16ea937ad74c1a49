#include "engine/audio/AudioClip.h"

#include <stdexcept>

namespace engine::audio {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : _name(std::move(name)), _sampleRate(sampleRate), _channels(channels), _frames(0), _samples(std::move(samples)) {
  if (_sampleRate <= 0) throw std::invalid_argument("audio clip \"" + _name + "\": sample rate must be positive");
  if (_channels <= 0) throw std::invalid_argument("audio clip \"" + _name + "\": channel count must be positive");
  if (_samples.size() % static_cast<std::size_t>(_channels) != 0)
    throw std::invalid_argument("audio clip \"" + _name + "\": samples do not fill whole frames");
  _frames = _samples.size() / static_cast<std::size_t>(_channels);
}

}  // namespace engine::audio
