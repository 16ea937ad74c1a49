/*
 * Turns a whole Ogg Vorbis stream in memory into interleaved samples, as floats in a growing
 * vector or as 16-bit values in the caller's buffer. Both paths open a decoder through the same
 * helper, pull blocks until it gives no more, and only then read its error state to tell a normal
 * end from a break. Failure to open throws, while a stream that stops early keeps its decoded part
 * and describes the loss in a text.
 */
#include "engine/audio/VorbisDecode.h"

#include <algorithm>

// Debian's libstb ships stb_vorbis compiled (libstb); the header then only declares it.
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include "engine/app/Errors.h"

namespace engine::audio {

namespace {

// stb_vorbis's decoder, closed on every way out.
struct VorbisHandle {
  stb_vorbis* decoder;
  ~VorbisHandle() {
    if (decoder) stb_vorbis_close(decoder);
  }
};

VorbisHandle Open(std::span<const unsigned char> data) {
  if (data.empty()) throw FormatError("empty file, not an Ogg Vorbis stream");
  int error = 0;
  // The decoder reads from `data` in place, so those bytes must outlive the handle.
  stb_vorbis* decoder = stb_vorbis_open_memory(data.data(), static_cast<int>(data.size()), &error, nullptr);
  if (!decoder) throw FormatError(std::string("cannot decode Ogg Vorbis: ") + VorbisDecode::ErrorText(error));
  // The handle is built directly in the caller's variable, with no temporary to destroy, so the
  // decoder is closed once.
  return VorbisHandle{decoder};
}

}  // namespace

const char* VorbisDecode::ErrorText(int error) {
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

VorbisDecode::Floats VorbisDecode::ToFloats(std::span<const unsigned char> data) {
  VorbisHandle handle = Open(data);
  const stb_vorbis_info info = stb_vorbis_get_info(handle.decoder);
  Floats result;
  result.channels = info.channels;
  result.sampleRate = static_cast<int>(info.sample_rate);
  if (result.channels <= 0 || result.sampleRate <= 0) throw FormatError("Ogg Vorbis header gives no channels or no sample rate");
  const int channels = result.channels;
  std::vector<float>& samples = result.samples;
  // The length read from the last page; a damaged file may claim anything, so it only sizes
  // the buffer and tells whether the decoding stopped early.
  const unsigned int expected = stb_vorbis_stream_length_in_samples(handle.decoder);
  // Kept apart so that the error read after the loop tells only of the decoding.
  const int lengthError = stb_vorbis_get_error(handle.decoder);  // reading it also clears it
  // A claimed length of zero, or of 268435456 frames and more, reserves nothing; the vector then
  // grows as blocks arrive.
  if (expected > 0 && expected < (1u << 28)) samples.reserve(static_cast<std::size_t>(expected) * channels);
  std::vector<float> chunk(static_cast<std::size_t>(4096) * channels);
  for (;;) {
    // The size passed in counts floats, but the result counts frames: in stereo 8192 floats hold
    // at most 4096 frames, and 1000 frames returned mean 2000 floats to append.
    const int frames = stb_vorbis_get_samples_float_interleaved(handle.decoder, channels, chunk.data(), static_cast<int>(chunk.size()));
    if (frames <= 0) break;
    samples.insert(samples.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(frames) * channels);
  }
  const int late = stb_vorbis_get_error(handle.decoder);
  if (samples.empty()) {
    // A decoding error explains the silence better than a failed length lookup, which serves as
    // the fallback.
    const int why = late ? late : lengthError;
    throw FormatError("Ogg Vorbis stream holds no sound" + (why ? std::string(": ") + ErrorText(why) : std::string()));
  }
  const std::size_t decoded = samples.size() / static_cast<std::size_t>(channels);
  const std::string kept = "; the clip keeps the " + std::to_string(decoded) + " frames before it";
  // The most specific cause wins. Running out of input is no damage by itself, so it falls through
  // to the length checks: 30000 frames decoded of 48000 expected is reported there as an early
  // end.
  if (late != 0 && late != VORBIS_need_more_data)
    result.damage = std::string("damaged stream: ") + ErrorText(late) + kept;
  else if (lengthError == VORBIS_cant_find_last_page)
    result.damage = "the stream has no last page (truncated file?)" + kept;
  else if (expected > 0 && decoded < expected)
    result.damage = "the stream ends after " + std::to_string(decoded) + " of " + std::to_string(expected) + " frames" + kept;
  return result;
}

std::size_t VorbisDecode::ToPcm16(std::span<const unsigned char> data, int channels, int16_t* out, std::size_t frames, std::string& damage) {
  VorbisHandle handle = Open(data);
  std::size_t written = 0;
  while (written < frames) {
    // At most 1048576 frames are asked for per call, which keeps the value count within an int:
    // 2097152 for stereo.
    const std::size_t room = std::min<std::size_t>(frames - written, 1 << 20);
    const int got = stb_vorbis_get_samples_short_interleaved(handle.decoder, channels, out + written * static_cast<std::size_t>(channels),
                                                             static_cast<int>(room * static_cast<std::size_t>(channels)));
    if (got <= 0) break;
    written += static_cast<std::size_t>(got);
  }
  const int late = stb_vorbis_get_error(handle.decoder);
  // `damage` is left untouched when the buffer was filled. The remainder is not written here, so
  // it is silent only if the caller zeroed it beforehand.
  if (written < frames) {
    damage = "the stream ends after " + std::to_string(written) + " of " + std::to_string(frames) + " frames";
    if (late != 0 && late != VORBIS_need_more_data) damage += std::string(" (") + ErrorText(late) + ")";
    damage += "; the rest is silence";
  }
  return written;
}

}  // namespace engine::audio
