// `snowlark --headless --replay FILE [--verify]`: plays a replay file with the game's own run code
// and prints what it comes to; with --verify, exit 0 only when that is exactly what it records.
#pragma once

#include <memory>
#include <string>

#include "game/replay/ReplayRecord.h"

namespace snowlark {

// The program's exit code: 0 played (and, verifying, matched); 1 it does not match; 2 the file
// cannot be read as a replay of these rules.
int RunReplayCommand(const std::string& file, bool verify);

// The replay in `file` for the game to open straight into watching; null, with the reason on
// stderr, when it cannot be read as a replay of these rules.
std::shared_ptr<const ReplayRecord> ReadReplayToWatch(const std::string& file);

}  // namespace snowlark
