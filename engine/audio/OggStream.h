// engine::audio::OggStream: one voice's way through a Streamed clip, decoded as it plays.
//
// Made on the main thread (Open), which gives the decoder all the memory it will ever use, and
// from then on used only by the mixing side: Frame allocates nothing, takes no lock and does not
// log. It keeps a window of decoded frames; moving forward decodes more, and a jump (a restart,
// the loop's wrap, a voice that was moved on unheard) seeks. The clip's first frame is kept
// aside, so the last frame of a looping clip blends into it across the seam as it would in a
// decoded clip. A stream that cannot be decoded past some point gives silence from there and
// raises Damaged(), which the main thread reports.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

#include "engine/audio/AudioClip.h"

struct stb_vorbis;

namespace engine::audio {

class OggStream {
 public:
  static constexpr std::size_t WINDOW_FRAMES = 2048;
  // Frames ahead of the window that are decoded through rather than sought to.
  static constexpr std::size_t SKIP_LIMIT = WINDOW_FRAMES;

  // Main thread. Null, with a warning naming the clip, when `clip` is not a Streamed clip or its
  // stream cannot be opened.
  static std::unique_ptr<OggStream> Open(AudioClipPtr clip);
  ~OggStream();
  OggStream(const OggStream&) = delete;
  OggStream& operator=(const OggStream&) = delete;

  const AudioClip* Clip() const { return _clip.get(); }
  // Values per frame that Frame gives: 1 for a mono clip, else 2 (the first two channels).
  int Channels() const { return _channels; }
  // Heap bytes held (decoder memory and the window).
  std::size_t MemoryBytes() const;

  // Mixing side. Frame `index` (below the clip's frame count). The values stay valid until the
  // next call, and also across one more call for `index + 1` (or for 0 at a loop's seam): ask
  // for the later frame first, then the earlier one, to blend two.
  const float* Frame(std::size_t index) noexcept;
  // Set once the stream stopped decoding before the clip's end. Any thread.
  bool Damaged() const { return _damaged.load(std::memory_order_relaxed); }

 private:
  OggStream(AudioClipPtr clip, std::unique_ptr<char[]> memory, std::size_t memoryBytes, stb_vorbis* decoder);
  void Seek(std::size_t frame) noexcept;
  void DecodeThrough(std::size_t index) noexcept;
  float* Slot(std::size_t frame) noexcept { return _window.get() + (frame - _windowStart) * static_cast<std::size_t>(_channels); }

  AudioClipPtr _clip;
  std::unique_ptr<char[]> _memory;  // everything the decoder allocates comes from here
  std::size_t _memoryBytes;
  stb_vorbis* _decoder;
  int _channels;
  std::unique_ptr<float[]> _window;  // frames [_windowStart, _windowEnd); the decoder is at _windowEnd
  std::size_t _windowStart = 0;
  std::size_t _windowEnd = 0;
  bool _exhausted = false;  // the decoder gives nothing more: frames from _windowEnd are silence
  float _first[2] = {0, 0};
  std::atomic<bool> _damaged{false};
};

}  // namespace engine::audio
