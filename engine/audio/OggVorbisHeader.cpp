#include "engine/audio/OggVorbisHeader.h"

#include <cstdint>
#include <cstring>

namespace engine::audio {

namespace {

constexpr std::size_t PAGE_HEADER_BYTES = 27;  // up to and including the segment count
constexpr unsigned char CAPTURE[4] = {'O', 'g', 'g', 'S'};

uint32_t ReadU32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }

uint64_t ReadU64(const unsigned char* p) { return ReadU32(p) | (static_cast<uint64_t>(ReadU32(p + 4)) << 32); }

// The size of the page starting at `at` (header, segment table and body), or 0 when no whole
// page starts there.
std::size_t PageSize(std::span<const unsigned char> data, std::size_t at) {
  if (at + PAGE_HEADER_BYTES > data.size() || std::memcmp(data.data() + at, CAPTURE, 4) != 0 || data[at + 4] != 0) return 0;
  const std::size_t segments = data[at + 26];
  if (at + PAGE_HEADER_BYTES + segments > data.size()) return 0;
  std::size_t body = 0;
  for (std::size_t i = 0; i < segments; ++i) body += data[at + PAGE_HEADER_BYTES + i];
  const std::size_t size = PAGE_HEADER_BYTES + segments + body;
  return at + size <= data.size() ? size : 0;
}

}  // namespace

std::optional<OggVorbisHeader> OggVorbisHeader::Read(std::span<const unsigned char> data, std::string& why) {
  const std::size_t first = PageSize(data, 0);
  if (first == 0) {
    why = data.empty() ? "empty file, not an Ogg Vorbis stream" : "no whole Ogg page at the start (not an Ogg file, or damaged)";
    return std::nullopt;
  }
  const std::size_t packet = PAGE_HEADER_BYTES + data[26];
  // Identification header: type 1, "vorbis", version (4), channels (1), rate (4).
  constexpr unsigned char VORBIS_ID[7] = {1, 'v', 'o', 'r', 'b', 'i', 's'};
  if (first < packet + 16 || std::memcmp(data.data() + packet, VORBIS_ID, 7) != 0) {
    why = "not a Vorbis stream";
    return std::nullopt;
  }
  OggVorbisHeader header;
  const uint32_t version = ReadU32(data.data() + packet + 7);
  header.channels = data[packet + 11];
  const uint32_t rate = ReadU32(data.data() + packet + 12);
  if (version != 0 || header.channels == 0 || rate == 0 || rate > 1000000) {
    why = "Ogg Vorbis header gives no channels or no usable sample rate";
    return std::nullopt;
  }
  header.sampleRate = static_cast<int>(rate);
  const uint32_t serial = ReadU32(data.data() + 14);

  // The last whole page of this stream with a granule position (-1 marks a page where no
  // packet ends).
  for (std::size_t at = data.size() >= PAGE_HEADER_BYTES ? data.size() - PAGE_HEADER_BYTES + 1 : 0; at-- > 0;) {
    if (data[at] != 'O' || PageSize(data, at) == 0 || ReadU32(data.data() + at + 14) != serial) continue;
    const uint64_t granule = ReadU64(data.data() + at + 6);
    if (granule == ~uint64_t{0}) continue;
    if (granule < (uint64_t{1} << 40)) header.frames = static_cast<std::size_t>(granule);
    break;
  }
  return header;
}

}  // namespace engine::audio
