// Replay bytes laid out by hand, field by field as docs/REPLAY.md gives them, so that tests can
// make records the game's writer never would (out of order, overlong, other rules) with a
// checksum that still matches.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/replay/Crc32.h"

namespace replaytest {

class ReplayBytes {
 public:
  ReplayBytes& Raw(std::string bytes) {
    _bytes += bytes;
    return *this;
  }
  ReplayBytes& Fixed(uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) _bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return *this;
  }
  ReplayBytes& Varint(uint64_t value) {
    while (value >= 0x80) {
      _bytes.push_back(static_cast<char>((value & 0x7F) | 0x80));
      value >>= 7;
    }
    _bytes.push_back(static_cast<char>(value));
    return *this;
  }
  // The header up to the count of input changes.
  ReplayBytes& Header(uint16_t rules, uint64_t seed, uint64_t score, uint64_t steps, uint64_t hash, uint64_t edges) {
    Raw("SLRP").Fixed(1, 1).Fixed(rules, 2).Fixed(seed, 8).Varint(score).Varint(steps).Fixed(hash, 8).Varint(edges);
    return *this;
  }
  // Appends the checksum of everything so far and returns the bytes.
  std::string Sealed() const {
    std::string out = _bytes;
    const uint32_t crc = snowlark::Crc32(out);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((crc >> (8 * i)) & 0xFF));
    return out;
  }
  const std::string& Unsealed() const { return _bytes; }

 private:
  std::string _bytes;
};

// A record as the writer makes it: header, deltas, checksum.
inline std::string RecordBytes(uint16_t rules, uint64_t seed, uint64_t score, uint64_t steps, uint64_t hash, const std::vector<uint64_t>& deltas) {
  ReplayBytes b;
  b.Header(rules, seed, score, steps, hash, deltas.size());
  for (uint64_t d : deltas) b.Varint(d);
  return b.Sealed();
}

inline std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
  }
  return out;
}

}  // namespace replaytest
