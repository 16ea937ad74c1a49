// What the next run scene plays, asked for by the title or the result before the scene loads.
#pragma once

#include <cstdint>
#include <memory>

#include "game/replay/ReplayRecord.h"

namespace snowlark {

// The player's own run; a recorded run watched (its input, not the player's); a race against a
// recorded run on its seed, drawn as a ghost; or the bare run of a record, played to check what
// it comes to (no views, nothing saved or counted).
enum class RunKind : uint8_t { Play, Watch, Race, Check };

struct RunRequest {
  RunKind kind = RunKind::Play;
  std::shared_ptr<const ReplayRecord> record;  // Watch, Race, Check
  int watchSpeed = 1;                          // 1, 2 or 4
};

}  // namespace snowlark
