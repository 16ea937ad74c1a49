/*
 * Fixes a sound's rate, channels and length at construction and lets its 16-bit samples arrive
 * later. Prepare and Supply both place the finished buffer in _pcm16Storage and then publish its
 * address through the atomic _pcm16, which readers on other threads load. Sample and
 * ReadAllSamples convert those samples to floats and give zeros while there are none.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <stdexcept>

#include "engine/app/Errors.h"
#include "engine/audio/VorbisDecode.h"
#include "engine/core/Log.h"

namespace engine::audio {

namespace {
constexpr float PCM16_SCALE = 1.0f / 32768.0f;
}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : _name(std::move(name)), _form(AudioClipForm::Decoded), _sampleRate(sampleRate), _channels(channels), _frames(0), _samples(std::move(samples)) {
  if (_sampleRate <= 0) throw std::invalid_argument("audio clip \"" + _name + "\": sample rate must be positive");
  if (_channels <= 0) throw std::invalid_argument("audio clip \"" + _name + "\": channel count must be positive");
  if (_samples.size() % static_cast<std::size_t>(_channels) != 0)
    throw std::invalid_argument("audio clip \"" + _name + "\": samples do not fill whole frames");
  // Computed after the checks because the division needs a channel count above zero: 6 samples in
  // 2 channels make 3 frames.
  _frames = _samples.size() / static_cast<std::size_t>(_channels);
}

AudioClip::AudioClip(std::string name, AudioClipForm form, std::vector<unsigned char> ogg, int sampleRate, int channels, std::size_t frames)
    : _name(std::move(name)), _form(form), _sampleRate(sampleRate), _channels(channels), _frames(frames), _ogg(std::move(ogg)) {
  if (_form == AudioClipForm::Decoded) throw std::invalid_argument("audio clip \"" + _name + "\": a file-backed clip is compressed or streamed");
  if (_sampleRate <= 0 || _channels <= 0 || _frames == 0)
    throw std::invalid_argument("audio clip \"" + _name + "\": rate, channels and length must be positive");
}

AudioClip::AudioClip(std::string name, AudioClipForm form, int sampleRate, int channels, std::size_t frames)
    : _name(std::move(name)), _form(form), _sampleRate(sampleRate), _channels(channels), _frames(frames) {
  if (_form != AudioClipForm::Deferred) throw std::invalid_argument("audio clip \"" + _name + "\": a clip without samples yet is deferred");
  if (_sampleRate <= 0 || _channels <= 0 || _frames == 0)
    throw std::invalid_argument("audio clip \"" + _name + "\": rate, channels and length must be positive");
}

AudioClip::~AudioClip() = default;

bool AudioClip::Supply(std::unique_ptr<int16_t[]> samples, std::size_t count, std::string* why) const {
  const std::size_t expected = _frames * static_cast<std::size_t>(_channels);
  std::string problem;
  if (_form != AudioClipForm::Deferred)
    problem = "it is not waiting for samples";
  else if (Pcm16())
    problem = "it already has its samples";
  else if (!samples || count != expected)
    problem = "it takes " + std::to_string(expected) + " samples, not " + std::to_string(samples ? count : 0);
  // The clip is untouched on refusal, but the buffer is not handed back: `samples` was passed by
  // value and is freed with the call.
  if (!problem.empty()) {
    if (why) *why = "audio clip " + _name + ": " + problem;
    return false;
  }
  _pcm16Storage = std::move(samples);
  // The release store pairs with the acquire load in Pcm16, so a thread that sees the pointer also
  // sees the samples behind it. A pointer once set is not replaced, which lets a reader keep it
  // for as long as the clip lives.
  _pcm16.store(_pcm16Storage.get(), std::memory_order_release);
  return true;
}

float AudioClip::Sample(std::size_t frame, int channel) const {
  // Samples are interleaved, so frame 3, channel 1 of a stereo clip is at 3 * 2 + 1 = 7. The
  // caller must keep frame and channel within the clip.
  const std::size_t i = frame * static_cast<std::size_t>(_channels) + static_cast<std::size_t>(channel);
  if (_form == AudioClipForm::Decoded) return _samples[i];
  const int16_t* pcm = Pcm16();
  return pcm ? static_cast<float>(pcm[i]) * PCM16_SCALE : 0.0f;
}

void AudioClip::Prepare() const {
  if (_form != AudioClipForm::Compressed || Pcm16()) return;
  const std::size_t count = _frames * static_cast<std::size_t>(_channels);
  auto pcm = std::make_unique<int16_t[]>(count);  // zeros: what a damaged stream does not fill stays silent
  std::string damage;
  try {
    VorbisDecode::ToPcm16(_ogg, _channels, pcm.get(), _frames, damage);
  } catch (const FormatError& e) {
    damage = std::string(e.what()) + "; it plays as silence";
  }
  if (!damage.empty()) LogWarning("audio clip " + _name + ": " + damage);
  _pcm16Storage = std::move(pcm);
  _pcm16.store(_pcm16Storage.get(), std::memory_order_release);
}

std::vector<float> AudioClip::ReadAllSamples() const {
  if (_form == AudioClipForm::Decoded) return _samples;
  std::vector<float> out(_frames * static_cast<std::size_t>(_channels), 0.0f);
  if (_form == AudioClipForm::Compressed || _form == AudioClipForm::Deferred) {
    // Does nothing for a Deferred clip, so one that has not been supplied returns the zeros
    // already in `out`.
    Prepare();
    if (const int16_t* pcm = Pcm16())
      for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<float>(pcm[i]) * PCM16_SCALE;
    return out;
  }
  try {
    VorbisDecode::Floats decoded = VorbisDecode::ToFloats(_ogg);
    // The length given at construction decides the size of `out`: surplus decoded samples are
    // dropped, and a short decode leaves zeros at the end.
    std::copy_n(decoded.samples.begin(), std::min(decoded.samples.size(), out.size()), out.begin());
  } catch (const FormatError& e) {
    LogWarning("audio clip " + _name + ": " + e.what());
  }
  return out;
}

std::size_t AudioClip::MemoryBytes() const {
  // A prepared Compressed clip counts twice, since its file bytes stay held beside the samples;
  // 1000 stereo frames add 4000 bytes.
  std::size_t bytes = _samples.capacity() * sizeof(float) + _ogg.capacity();
  if (Pcm16()) bytes += _frames * static_cast<std::size_t>(_channels) * sizeof(int16_t);
  return bytes;
}

}  // namespace engine::audio
