// The online leaderboard (Google Play Games Services): the game submits its best score to its
// one leaderboard and does not hear back.
#pragma once

#include <cstdint>
#include <string>

namespace sdk::leaderboard {

class Leaderboard {
 public:
  static void SubmitScore(int64_t score, const std::string& leaderboardId);
};

}  // namespace sdk::leaderboard
