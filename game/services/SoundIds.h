// The game's sounds, as indexes into the clip lists of "Audio/SE" and "Audio/BGM" (name order).
#pragma once

#include <cstdint>

namespace snowlark {

// Record: the short fanfare the result plays for a new best distance.
enum class SeId : int32_t { Decide = 0, Count = 1, Swap = 2, Crash = 3, Record = 4 };
enum class BgmId : int32_t { Title = 0, Game = 1 };

}  // namespace snowlark
