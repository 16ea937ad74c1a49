#include "engine/audio/OggStream.h"

#include <algorithm>
#include <cstring>

// Debian's libstb ships stb_vorbis compiled (libstb); the header then only declares it.
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include "engine/audio/VorbisDecode.h"
#include "engine/core/Log.h"

namespace engine::audio {

namespace {
// What the decoder is first given; a stream that needs more is opened again with twice as much.
constexpr std::size_t FIRST_MEMORY_BYTES = 256 * 1024;
constexpr std::size_t MAX_MEMORY_BYTES = 16 * 1024 * 1024;
}  // namespace

std::unique_ptr<OggStream> OggStream::Open(AudioClipPtr clip) {
  if (!clip || clip->Form() != AudioClipForm::Streamed) {
    LogWarning("audio clip " + (clip ? clip->Name() : std::string("(none)")) + " is not a streamed clip; it stays silent");
    return nullptr;
  }
  const std::vector<unsigned char>& ogg = clip->OggData();
  int error = 0;
  for (std::size_t bytes = FIRST_MEMORY_BYTES; bytes <= MAX_MEMORY_BYTES; bytes *= 2) {
    auto memory = std::make_unique<char[]>(bytes);
    stb_vorbis_alloc alloc{memory.get(), static_cast<int>(bytes)};
    stb_vorbis* decoder = stb_vorbis_open_memory(ogg.data(), static_cast<int>(ogg.size()), &error, &alloc);
    if (decoder) return std::unique_ptr<OggStream>(new OggStream(std::move(clip), std::move(memory), bytes, decoder));
    if (error != VORBIS_outofmem) break;
  }
  LogWarning("audio clip " + clip->Name() + " cannot be streamed: " + VorbisDecode::ErrorText(error) + "; it stays silent");
  return nullptr;
}

OggStream::OggStream(AudioClipPtr clip, std::unique_ptr<char[]> memory, std::size_t memoryBytes, stb_vorbis* decoder)
    : _clip(std::move(clip)),
      _memory(std::move(memory)),
      _memoryBytes(memoryBytes),
      _decoder(decoder),
      _channels(std::min(_clip->Channels(), 2)),
      _window(std::make_unique<float[]>(WINDOW_FRAMES * static_cast<std::size_t>(_channels))) {
  // The first frames now, so that frame 0 is at hand for the loop's seam from the start.
  DecodeThrough(0);
  std::copy_n(Slot(0), _channels, _first);
}

OggStream::~OggStream() { stb_vorbis_close(_decoder); }

std::size_t OggStream::MemoryBytes() const { return _memoryBytes + WINDOW_FRAMES * static_cast<std::size_t>(_channels) * sizeof(float); }

const float* OggStream::Frame(std::size_t index) noexcept {
  if (index >= _windowStart && index < _windowEnd) return Slot(index);
  if (index == 0) return _first;
  if (index < _windowStart || index > _windowEnd + SKIP_LIMIT) {
    // Keep the frame before, so that it is still there when it is asked for next.
    Seek(index - 1);
  } else if (index == _windowEnd && _windowEnd > _windowStart) {
    std::memmove(_window.get(), Slot(_windowEnd - 1), sizeof(float) * static_cast<std::size_t>(_channels));
    _windowStart = _windowEnd - 1;
  } else {
    _windowStart = _windowEnd;
  }
  DecodeThrough(index);
  return Slot(index);
}

void OggStream::Seek(std::size_t frame) noexcept {
  const int ok = frame == 0 ? stb_vorbis_seek_start(_decoder) : stb_vorbis_seek(_decoder, static_cast<unsigned int>(frame));
  _exhausted = !ok;
  if (!ok) _damaged.store(true, std::memory_order_relaxed);
  _windowStart = _windowEnd = frame;
}

void OggStream::DecodeThrough(std::size_t index) noexcept {
  const auto channels = static_cast<std::size_t>(_channels);
  while (_windowEnd <= index) {
    if (_windowEnd - _windowStart == WINDOW_FRAMES) {
      // Full: keep only the last frame.
      std::memmove(_window.get(), Slot(_windowEnd - 1), sizeof(float) * channels);
      _windowStart = _windowEnd - 1;
    }
    const std::size_t room = WINDOW_FRAMES - (_windowEnd - _windowStart);
    int got = 0;
    if (!_exhausted) {
      got = stb_vorbis_get_samples_float_interleaved(_decoder, _channels, Slot(_windowEnd), static_cast<int>(room * channels));
      if (got <= 0) {
        _exhausted = true;
        if (_windowEnd < _clip->Frames()) _damaged.store(true, std::memory_order_relaxed);
      }
    }
    if (got <= 0) {
      // Past what the stream holds: silence up to the frame asked for.
      const std::size_t silent = std::min(room, index + 1 - _windowEnd);
      std::fill_n(Slot(_windowEnd), silent * channels, 0.0f);
      got = static_cast<int>(silent);
    }
    _windowEnd += static_cast<std::size_t>(got);
  }
}

}  // namespace engine::audio
