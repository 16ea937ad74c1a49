/*
 * Fills one settings object, with the server chosen by precedence, and hands it to the
 * leaderboard.
 */
#include "OnlineSetup.h"

#include <chrono>

#include "engine/BuildSettings.h"
#include "engine/app/HttpClient.h"
#include "sdk/leaderboard/OnlineLeaderboard.h"

namespace snowlark {

void ConfigureOnlineLeaderboard(const ProgramOptions& options, const std::string& dataPath, bool pageOrigin) {
  sdk::leaderboard::OnlineSettings settings;
  settings.dataPath = dataPath;
  settings.http = &engine::PlatformHttpClient();
  const auto start = std::chrono::steady_clock::now();
  // Seconds since this call, on a steady clock, so that setting the system's time does not move
  // them.
  settings.now = [start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  // An option given but empty still wins: it switches the leaderboard off instead of falling
  // through.
  if (options.leaderboard) {
    settings.serverUrl = *options.leaderboard;
    settings.enabled = !settings.serverUrl.empty();
  } else if (pageOrigin) {
    settings.enabled = true;  // "/api/..." on the server that sent the page
  } else {
    settings.serverUrl = engine::build::LeaderboardServer;
    settings.enabled = !settings.serverUrl.empty();
  }
  sdk::leaderboard::OnlineLeaderboard::Configure(settings);
}

}  // namespace snowlark
