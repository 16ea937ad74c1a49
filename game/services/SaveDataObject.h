// The record the game keeps between launches, as it is written to the save file: members in
// file order, with the values a first launch starts from.
#pragma once

#include <cstdint>

namespace snowlark {

struct SaveDataObject {
  std::int32_t version = 1;      // layout version; written, not checked on load
  std::int32_t bgmVolume = 100;  // music volume, percent
  std::int32_t seVolume = 100;   // sound-effect volume, percent
  std::int32_t highScore = 0;    // best score in tenths of a metre

  bool operator==(const SaveDataObject&) const = default;
};

}  // namespace snowlark
