// How long the bot may play before it counts as stuck: ten minutes of game time a run, counted
// in 64 bits (a frame count in int would wrap from about 60,000 runs and lift the limit).
#pragma once

#include <cstdint>

namespace snowlark {

inline constexpr int64_t BOT_FRAMES_PER_RUN = int64_t{60} * 60 * 10;

constexpr int64_t BotFrameLimit(int runs) { return BOT_FRAMES_PER_RUN * (runs > 0 ? runs : 1); }

}  // namespace snowlark
