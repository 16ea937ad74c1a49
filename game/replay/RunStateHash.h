// A 64-bit FNV-1a hash of what a run's state is made of, fed field by field as little-endian
// bytes (floats by their bits), so the same state gives the same hash on every platform. Which
// fields, in which order, is GameScene::StateHash's business and docs/REPLAY.md's.
#pragma once

#include <bit>
#include <cstdint>

namespace snowlark {

class RunStateHash {
 public:
  void Add(uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
      _hash ^= (value >> (8 * i)) & 0xFFu;
      _hash *= PRIME;
    }
  }
  void Add32(uint32_t value) { Add(value, 4); }
  void AddFloat(float value) { Add32(std::bit_cast<uint32_t>(value)); }
  void AddByte(uint8_t value) { Add(value, 1); }
  uint64_t Value() const { return _hash; }

 private:
  static constexpr uint64_t OFFSET = 0xcbf29ce484222325ull;
  static constexpr uint64_t PRIME = 0x100000001b3ull;
  uint64_t _hash = OFFSET;
};

}  // namespace snowlark
