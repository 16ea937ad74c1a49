// engine::audio::OggVorbisHeader: what an Ogg Vorbis file says about itself without decoding.
//
// The first page's identification packet gives the channel count and the rate; the last page's
// granule position gives the length in frames. Reading both costs microseconds, where opening a
// decoder (its codebooks) costs about a millisecond and decoding a song tens of milliseconds.
// Nothing here proves that the audio packets decode: a damaged body is found when it is decoded.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace engine::audio {

struct OggVorbisHeader {
  int channels = 0;
  int sampleRate = 0;
  std::size_t frames = 0;  // from the last page; 0 when no usable last page was found

  // Empty, with the reason in `why`, when `data` does not start with an Ogg page holding a
  // Vorbis identification header, or that header gives no channels or no rate.
  static std::optional<OggVorbisHeader> Read(std::span<const unsigned char> data, std::string& why);
};

}  // namespace engine::audio
