// `snowlark --headless --replay FILE [--verify]`: plays a replay file with the game's own run code
// and prints what it comes to; with --verify, exit 0 only when that is exactly what it records.
#pragma once

#include <string>

namespace snowlark {

// The program's exit code: 0 played (and, verifying, matched); 1 it does not match; 2 the file
// cannot be read as a replay of these rules.
int RunReplayCommand(const std::string& file, bool verify);

}  // namespace snowlark
