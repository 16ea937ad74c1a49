// libFuzzer target: the replay reader, from a file's or a link's bytes to a record or a refusal
// with its reason. Any other outcome (a crash, an exception, a leak, a hang, an accepted record
// that does not write back to the same bytes, a refusal without a reason) is a bug.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/replay/ReplayFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const snowlark::ReplayReadResult read = snowlark::ReplayFormat::Read(bytes);
  if (read.Ok()) {
    // One encoding per record: what is accepted is exactly what the writer makes of it.
    if (!read.message.empty() || snowlark::ReplayFormat::Write(read.record) != bytes) __builtin_trap();
  } else if (read.message.empty()) {
    __builtin_trap();
  }
  return 0;
}
