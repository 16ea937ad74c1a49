// How long the bot may play before it counts as stuck: ten minutes of game time a run. Game
// time, not frames: with a small --fixed-dt a run takes many more frames, and the same time.
#pragma once

namespace snowlark {

inline constexpr double BOT_GAME_SECONDS_PER_RUN = 60.0 * 10;

constexpr double BotTimeLimit(int runs) { return BOT_GAME_SECONDS_PER_RUN * (runs > 0 ? runs : 1); }

}  // namespace snowlark
