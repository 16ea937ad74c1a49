// engine::audio::CaptureSink: keeps what the mixer's frame pump mixed, for headless runs and tests.
//
// Attach it with Mixer::SetCaptureSink; while no device is attached, every Engine::Frame appends
// that frame's audio (stereo frames, interleaved L R). It keeps at most `maxFrames` frames and
// counts the rest, so a long run does not grow without bound. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::audio {

class CaptureSink {
 public:
  static constexpr std::size_t DEFAULT_MAX_FRAMES = 48000 * 10;

  explicit CaptureSink(std::size_t maxFrames = DEFAULT_MAX_FRAMES) : _maxFrames(maxFrames) {}

  // Appends `frames` stereo frames; frames past the limit are counted, not kept.
  void Write(const float* stereo, int frames);
  void Clear();

  // The kept frames, interleaved L R.
  const std::vector<float>& Samples() const { return _samples; }
  std::size_t Frames() const { return _samples.size() / 2; }
  // Every frame written since the last Clear, kept or not.
  uint64_t TotalFrames() const { return _totalFrames; }
  // The largest absolute sample written since the last Clear, kept or not.
  float Peak() const { return _peak; }

 private:
  std::size_t _maxFrames;
  std::vector<float> _samples;
  uint64_t _totalFrames = 0;
  float _peak = 0;
};

}  // namespace engine::audio
