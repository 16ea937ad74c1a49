// engine::audio::AudioClipLoader: Ogg Vorbis files to AudioClips.
//
// Two ways to load (AudioLoad): Decode decodes every file whole at once (floats, the damage
// found and reported now); OnDemand only reads each file's headers and keeps its bytes: a clip
// longer than STREAM_MIN_SECONDS becomes a Streamed clip, a shorter one a Compressed clip that
// is decoded the first time it is heard (see AudioClip). A file whose headers do not give its
// length (a truncated file) is decoded at once either way.
//
// Bad input never stops a load: a file that cannot be read or decoded is reported on stderr
// with its path and skipped; a missing or empty folder is reported with its path and gives no
// clips. Game code usually calls engine::Resources::LoadAllAudioClips instead, which reads
// folders below the running engine's assets path.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine::audio {

enum class AudioLoad { Decode, OnDemand };

class AudioClipLoader {
 public:
  // With AudioLoad::OnDemand, clips at least this long stream while they play.
  static constexpr double STREAM_MIN_SECONDS = 5.0;

  // The extension of the files a folder load picks up (compared without regard to case).
  static constexpr const char* EXTENSION = ".ogg";

  // Decodes a whole Ogg Vorbis stream held in memory. Throws engine::FormatError naming `name`
  // when the data is not a decodable stream or holds no sound. A stream that breaks off part
  // way gives the sound before the break, with a warning.
  static AudioClipPtr Decode(std::string name, std::span<const unsigned char> data);

  // Reads and decodes one file; the clip is named after the file without its extension.
  // Returns null, after a message on stderr naming the file, when it cannot be read or decoded;
  // a damaged or truncated file keeps the sound before the damage, with a warning naming it.
  static AudioClipPtr LoadFile(const std::filesystem::path& file, AudioLoad load = AudioLoad::Decode);

  // Every ".ogg" file directly inside `folder` (subfolders are not searched), in byte order of
  // the clip names (file names on a tie). Hidden files are ignored; other files are skipped
  // with a warning, and so are files that fail to decode.
  static std::vector<AudioClipPtr> LoadFolder(const std::filesystem::path& folder, AudioLoad load = AudioLoad::Decode);
};

}  // namespace engine::audio
