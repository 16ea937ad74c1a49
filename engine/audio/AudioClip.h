// engine::audio::AudioClip: one sound, in one of three forms.
//
//   Decoded     floats in -1..1 held whole (clips made in code, and AudioClipLoader's eager loads).
//   Compressed  the Ogg Vorbis file held as it is, decoded once to 16-bit samples the first time
//               it is to be heard (Prepare). Short effects: half the memory of floats, and a
//               program that nobody listens to (headless) never decodes them.
//   Streamed    the Ogg Vorbis file held as it is and decoded a little at a time while it plays
//               (OggStream, one per playing voice). Music: a few hundred kilobytes instead of
//               megabytes.
//   Deferred    16-bit samples that are made while the game runs and handed over once (Supply):
//               the page synthesises its sounds in a worker while the logo shows. Until they
//               come the clip sounds as silence, and voices move through it on time.
// Name, rate, channel count and length are known from the start in every form (a compressed or
// streamed clip reads them from the file's headers), so voices move through a clip and end on
// time even when nothing is decoded.
//
// A clip is shared as an AudioClipPtr and never changes what it sounds like, so the audio thread
// may read it while the main thread holds it. Samples are interleaved by frame (a frame is one
// sample per channel: L R L R ... for stereo).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::audio {

enum class AudioClipForm { Decoded, Compressed, Streamed, Deferred };

class AudioClip {
 public:
  // `samples` holds frames * channels values. Throws std::invalid_argument when the sample rate
  // or the channel count is not positive, or the samples do not fill whole frames.
  AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);
  // A Compressed or Streamed clip over the bytes of an Ogg Vorbis file whose headers gave the
  // rate, the channel count and the length in frames (see OggVorbisHeader). Throws
  // std::invalid_argument for a Decoded form or values that are not positive.
  AudioClip(std::string name, AudioClipForm form, std::vector<unsigned char> ogg, int sampleRate, int channels, std::size_t frames);
  // A Deferred clip of this shape, silent until Supply. Throws std::invalid_argument for another
  // form or values that are not positive.
  AudioClip(std::string name, AudioClipForm form, int sampleRate, int channels, std::size_t frames);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // The file name without its extension ("Decide" for "Audio/SE/Decide.ogg").
  const std::string& Name() const { return _name; }
  AudioClipForm Form() const { return _form; }
  // Frames per second.
  int SampleRate() const { return _sampleRate; }
  int Channels() const { return _channels; }
  // Length in frames (samples per channel).
  std::size_t Frames() const { return _frames; }
  // Length in seconds.
  double Length() const { return static_cast<double>(_frames) / _sampleRate; }

  // Decoded clips: every sample. Empty for the other forms.
  const std::vector<float>& Samples() const { return _samples; }
  // One sample of a Decoded clip, or of a Compressed one once prepared; 0 otherwise.
  float Sample(std::size_t frame, int channel) const;
  // The Ogg Vorbis file of a Compressed or Streamed clip; empty for a Decoded one.
  const std::vector<unsigned char>& OggData() const { return _ogg; }

  // Main thread. Makes a Compressed clip ready to be mixed: decodes it to 16-bit samples the
  // first time (a damaged stream keeps the sound before the damage, with a warning; the rest
  // is silence). Nothing to do for the other forms.
  void Prepare() const;
  // Main thread, once. Hands a Deferred clip its `count` interleaved 16-bit samples, which must
  // be frames * channels; it sounds from the next mix on. False, with the reason, when the
  // clip is not Deferred, already has its samples or the count is another (the clip stays as it
  // was).
  bool Supply(std::unique_ptr<int16_t[]> samples, std::size_t count, std::string* why) const;
  // The 16-bit samples of a prepared Compressed clip or a supplied Deferred one (frames *
  // channels), or null. Any thread.
  const int16_t* Pcm16() const { return _pcm16.load(std::memory_order_acquire); }

  // Every sample as floats, whatever the form (a copy, decoded for the other forms). Main
  // thread; for tools and tests, not for playback.
  std::vector<float> ReadAllSamples() const;

  // Heap bytes the clip holds now (samples or file bytes).
  std::size_t MemoryBytes() const;

 private:
  std::string _name;
  AudioClipForm _form;
  int _sampleRate;
  int _channels;
  std::size_t _frames;
  std::vector<float> _samples;
  std::vector<unsigned char> _ogg;
  mutable std::unique_ptr<int16_t[]> _pcm16Storage;  // set once, by Prepare or Supply on the main thread
  mutable std::atomic<const int16_t*> _pcm16{nullptr};
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine::audio
