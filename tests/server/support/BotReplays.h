// Real replays: the bot plays one run of the game program headless, and the replay the game
// kept in its data folder is read back.
#pragma once

#include <cstdint>
#include <string>

namespace testsupport {

// The replay of the bot's first run on `seed`; empty if the program failed.
std::string BotReplay(uint64_t seed);

}  // namespace testsupport
