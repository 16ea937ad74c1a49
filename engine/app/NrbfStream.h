// engine::NrbfStream: the binary serialisation stream of the [MS-NRBF] layout, for the one case
// the save file uses: a stream whose only object is a string. Layout (integers little-endian):
//
//   offset  size  value
//   0       1     0x00  serialisation header record
//   1       4     1     root id
//   5       4     -1    header id (no headers)
//   9       4     1     major version
//   13      4     0     minor version
//   17      1     0x06  string object record
//   18      4     1     object id (the root)
//   22      1..5  L     string length in bytes: 7 bits a byte, low group first, top bit = more
//   ..      L           the string, UTF-8
//   ..      1     0x0B  end of message
//
// The reader is strict: any other record, id, version, an over-long or oversized length, bad
// UTF-8, a missing end record or bytes after it are errors, so that a damaged file is never
// half-read.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class NrbfStream {
 public:
  // The stream holding `text` (which must be UTF-8: std::invalid_argument otherwise).
  static std::string WriteString(std::string_view text);
  // The string of a stream written as above. Throws FormatError naming what is wrong: "not a
  // serialisation stream: ..." or "root object is not a string: ...".
  static std::string ReadString(std::string_view stream);
};

}  // namespace engine
