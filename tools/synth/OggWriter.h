// Encodes a buffer as an Ogg Vorbis file (libvorbisenc, variable bit rate).
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "AudioBuffer.h"

namespace snowlark::synth {

class OggWriter {
 public:
  using Tags = std::vector<std::pair<std::string, std::string>>;

  // quality: libvorbis VBR quality, -0.1 .. 1.0. The stream's serial number is fixed so the
  // same audio always gives the same bytes. Throws std::runtime_error naming the file on failure.
  static void Write(const std::filesystem::path& path, const AudioBuffer& audio, const Tags& tags, float quality);
};

}  // namespace snowlark::synth
