// Points the game's online leaderboard at its server: --leaderboard (?leaderboard= in the page),
// else the build's setting on the desktop and the page's own origin in the browser.
#pragma once

#include <string>

#include "game/app/ProgramOptions.h"

namespace snowlark {

// `pageOrigin`: true in the browser, where no address means the page's own server.
void ConfigureOnlineLeaderboard(const ProgramOptions& options, const std::string& dataPath, bool pageOrigin);

}  // namespace snowlark
