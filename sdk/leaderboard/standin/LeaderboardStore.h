// The stand-in leaderboard: the best score submitted to each leaderboard id, kept in
// "leaderboard.json" in the app's data folder, as the player's own entry on the service would be.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace sdk::leaderboard::standin {

class LeaderboardStore {
 public:
  static constexpr const char* FILE_NAME = "leaderboard.json";
  static LeaderboardStore& Instance();

  void Submit(int64_t score, const std::string& leaderboardId);
  // The best score held for the id, or none.
  std::optional<int64_t> Best(const std::string& leaderboardId);
  int Submissions() const;
  // Tests: forgets what was read, so the next use reads the data folder again.
  void Reset();

 private:
  void LoadFor(const std::string& dataPath);

  mutable std::mutex _mutex;
  std::string _loadedPath;
  std::map<std::string, int64_t> _best;  // by the digest of each leaderboard id the game uses
  int _submissions = 0;
};

}  // namespace sdk::leaderboard::standin
