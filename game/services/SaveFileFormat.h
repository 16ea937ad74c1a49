// The save file's bytes, without any file access: the record as compact JSON, enciphered by
// Crypt (when encoded), stored as the one string of a binary serialisation stream. Pure
// functions, so that tests and the fuzzer need no engine.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "game/services/SaveDataObject.h"

namespace snowlark {

class SaveFileFormat {
 public:
  // A save file is 112 or 132 bytes; anything far larger is not one and is not read whole.
  static constexpr std::size_t MAX_FILE_BYTES = 64 * 1024;

  // {"version":1,"bgmVolume":100,"seVolume":100,"highScore":0}: members in order, no spaces.
  static std::string ToJson(const SaveDataObject& record);
  // The record of a JSON text that ends at its first zero byte (cipher padding); only zero
  // bytes may follow. A member missing from the text keeps its first-launch value, an unknown
  // member is ignored. Throws engine::FormatError "not the save record: ..." when the text is
  // not JSON, not an object, or has a member that is not a 32-bit integer.
  static SaveDataObject FromJson(std::string_view text);

  // The whole file for `record`.
  static std::string Write(const SaveDataObject& record, bool encoded);
  // The record of a whole file. Throws engine::FormatError naming the layer that failed.
  static SaveDataObject Read(std::string_view file, bool encoded);
};

}  // namespace snowlark
