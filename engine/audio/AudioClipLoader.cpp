#include "engine/audio/AudioClipLoader.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <system_error>

// Debian's libstb ships stb_vorbis compiled (libstb); the header then only declares it.
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include "engine/app/Errors.h"
#include "engine/core/Log.h"

namespace engine::audio {

namespace {

const char* VorbisErrorText(int error) {
  switch (error) {
    case VORBIS_outofmem: return "out of memory";
    case VORBIS_feature_not_supported: return "uses an unsupported feature (floor 0)";
    case VORBIS_too_many_channels: return "too many channels";
    case VORBIS_unexpected_eof: return "the stream ends too early (truncated file?)";
    case VORBIS_invalid_setup: return "invalid Vorbis setup header";
    case VORBIS_invalid_stream: return "invalid Vorbis stream";
    case VORBIS_missing_capture_pattern: return "Ogg page marker missing (not an Ogg file, or damaged)";
    case VORBIS_invalid_stream_structure_version: return "unknown Ogg stream version";
    case VORBIS_continued_packet_flag_invalid: return "damaged Ogg page";
    case VORBIS_incorrect_stream_serial_number: return "mixed Ogg streams";
    case VORBIS_invalid_first_page: return "invalid first Ogg page";
    case VORBIS_bad_packet_type: return "not a Vorbis stream";
    case VORBIS_cant_find_last_page: return "cannot find the last Ogg page";
    case VORBIS_seek_failed: return "seek failed";
    case VORBIS_ogg_skeleton_not_supported: return "Ogg Skeleton streams are not supported";
    default: return "undecodable data";
  }
}

std::string Lowercase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// stb_vorbis's decoder, closed on every way out.
struct VorbisHandle {
  stb_vorbis* decoder;
  ~VorbisHandle() {
    if (decoder) stb_vorbis_close(decoder);
  }
};

}  // namespace

namespace {

// Decodes the whole stream; `damage` tells, when not empty, why the sound stops early. Errors
// throw FormatError with the reason only; the callers name the clip or file.
AudioClipPtr DecodeStream(std::string name, std::span<const unsigned char> data, std::string& damage) {
  if (data.empty()) throw FormatError("empty file, not an Ogg Vorbis stream");
  int error = 0;
  VorbisHandle handle{stb_vorbis_open_memory(data.data(), static_cast<int>(data.size()), &error, nullptr)};
  if (!handle.decoder) throw FormatError(std::string("cannot decode Ogg Vorbis: ") + VorbisErrorText(error));

  const stb_vorbis_info info = stb_vorbis_get_info(handle.decoder);
  const int channels = info.channels;
  const int sampleRate = static_cast<int>(info.sample_rate);
  if (channels <= 0 || sampleRate <= 0) throw FormatError("Ogg Vorbis header gives no channels or no sample rate");

  std::vector<float> samples;
  // The length read from the last page; a damaged file may claim anything, so it only sizes
  // the buffer and tells whether the decoding stopped early.
  const unsigned int expected = stb_vorbis_stream_length_in_samples(handle.decoder);
  const int lengthError = stb_vorbis_get_error(handle.decoder);  // reading it also clears it
  if (expected > 0 && expected < (1u << 28)) samples.reserve(static_cast<std::size_t>(expected) * channels);
  std::vector<float> chunk(static_cast<std::size_t>(4096) * channels);
  for (;;) {
    const int frames = stb_vorbis_get_samples_float_interleaved(handle.decoder, channels, chunk.data(), static_cast<int>(chunk.size()));
    if (frames <= 0) break;
    samples.insert(samples.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(frames) * channels);
  }
  const int late = stb_vorbis_get_error(handle.decoder);
  if (samples.empty()) {
    const int why = late ? late : lengthError;
    throw FormatError("Ogg Vorbis stream holds no sound" + (why ? std::string(": ") + VorbisErrorText(why) : std::string()));
  }
  const std::size_t decoded = samples.size() / static_cast<std::size_t>(channels);
  const std::string kept = "; the clip keeps the " + std::to_string(decoded) + " frames before it";
  if (late != 0 && late != VORBIS_need_more_data)
    damage = std::string("damaged stream: ") + VorbisErrorText(late) + kept;
  else if (lengthError == VORBIS_cant_find_last_page)
    damage = "the stream has no last page (truncated file?)" + kept;
  else if (expected > 0 && decoded < expected)
    damage = "the stream ends after " + std::to_string(decoded) + " of " + std::to_string(expected) + " frames" + kept;
  return std::make_shared<const AudioClip>(std::move(name), sampleRate, channels, std::move(samples));
}

}  // namespace

AudioClipPtr AudioClipLoader::Decode(std::string name, std::span<const unsigned char> data) {
  std::string damage;
  const std::string label = name;
  AudioClipPtr clip;
  try {
    clip = DecodeStream(std::move(name), data, damage);
  } catch (const FormatError& e) {
    throw FormatError("audio clip " + label + ": " + e.what());
  }
  if (!damage.empty()) LogWarning("audio clip " + label + ": " + damage);
  return clip;
}

AudioClipPtr AudioClipLoader::LoadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    LogError("cannot read audio clip " + file.string() + ": the file cannot be opened");
    return nullptr;
  }
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    LogError("cannot read audio clip " + file.string() + ": read error");
    return nullptr;
  }
  try {
    std::string damage;
    AudioClipPtr clip = DecodeStream(file.stem().string(), bytes, damage);
    if (!damage.empty()) LogWarning("audio clip " + file.string() + ": " + damage);
    return clip;
  } catch (const FormatError& e) {
    LogError("skipped audio clip " + file.string() + ": " + e.what());
    return nullptr;
  }
}

std::vector<AudioClipPtr> AudioClipLoader::LoadFolder(const std::filesystem::path& folder) {
  std::vector<AudioClipPtr> clips;
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    LogError("audio folder " + folder.string() + " does not exist or is not a folder; no clips loaded from it");
    return clips;
  }
  std::vector<std::filesystem::path> files;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) {
    LogError("cannot list audio folder " + folder.string() + ": " + ec.message());
    return clips;
  }
  for (const auto& entry : it) {
    const std::filesystem::path& path = entry.path();
    const std::string fileName = path.filename().string();
    if (fileName.empty() || fileName[0] == '.') continue;
    std::error_code typeError;
    if (!entry.is_regular_file(typeError)) continue;
    if (Lowercase(path.extension().string()) != EXTENSION) {
      LogWarning("skipped " + path.string() + " in audio folder " + folder.string() + ": not an Ogg Vorbis (.ogg) file");
      continue;
    }
    files.push_back(path);
  }
  std::sort(files.begin(), files.end(), [](const std::filesystem::path& a, const std::filesystem::path& b) {
    const std::string sa = a.stem().string(), sb = b.stem().string();
    if (sa != sb) return sa < sb;
    return a.filename().string() < b.filename().string();
  });
  for (const auto& file : files)
    if (AudioClipPtr clip = LoadFile(file)) clips.push_back(std::move(clip));
  if (clips.empty()) LogWarning("audio folder " + folder.string() + " holds no decodable Ogg Vorbis clips");
  return clips;
}

}  // namespace engine::audio
