// libFuzzer target: the whole read path of the save file, from the file's bytes to a record or
// a FormatError. Any other outcome (a crash, another exception, a leak, a hang, a record that
// does not survive being written back) is a bug.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/app/Errors.h"
#include "game/services/SaveFileFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  for (bool encoded : {true, false}) {
    try {
      const snowlark::SaveDataObject record = snowlark::SaveFileFormat::Read(file, encoded);
      const std::string written = snowlark::SaveFileFormat::Write(record, encoded);
      if (!(snowlark::SaveFileFormat::Read(written, encoded) == record)) __builtin_trap();
    } catch (const engine::FormatError&) {
      // A damaged file: the expected way to refuse it.
    }
  }
  return 0;
}
