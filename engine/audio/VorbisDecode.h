// engine::audio::VorbisDecode: whole Ogg Vorbis streams in memory to samples, with stb_vorbis.
//
// Errors throw engine::FormatError with the reason only (callers name the clip or file). A
// stream that breaks off part way gives the sound before the break and says why in `damage`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine::audio {

struct VorbisDecode {
  struct Floats {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved
    std::string damage;          // empty for an intact stream
  };
  static Floats ToFloats(std::span<const unsigned char> data);

  // Decodes into `out` (room for `frames` frames of `channels` interleaved 16-bit samples) and
  // returns the frames written; what the stream does not fill stays as it was.
  static std::size_t ToPcm16(std::span<const unsigned char> data, int channels, int16_t* out, std::size_t frames, std::string& damage);

  // A short text for an stb_vorbis error code.
  static const char* ErrorText(int error);
};

}  // namespace engine::audio
