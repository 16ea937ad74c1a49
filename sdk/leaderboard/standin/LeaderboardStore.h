// The stand-in leaderboard: the best score submitted to each leaderboard id, kept in
// "leaderboard.json" in the app's data folder, as the player's own entry on the service would be.
// Two copies of the game on one folder both submit: each write keeps the higher score of each
// leaderboard, the stored one or this copy's.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "engine/app/SharedRecord.h"

namespace sdk::leaderboard::standin {

class LeaderboardStore final : public engine::SharedRecord {
 public:
  static constexpr const char* FILE_NAME = "leaderboard.json";
  static LeaderboardStore& Instance();

  void Submit(int64_t score, const std::string& leaderboardId);
  // The best score held for the id, or none.
  std::optional<int64_t> Best(const std::string& leaderboardId);
  int Submissions() const;
  // Tests: forgets what was read, so the next use reads the data folder again.
  void Reset();

  // engine::SharedRecord, called while Submit writes.
  std::string MergeWithStored(const std::optional<std::string>& stored) override;
  void Written() override;

 private:
  using Scores = std::map<std::string, int64_t>;
  void LoadFor(const std::string& dataPath);
  static Scores ScoresIn(const std::string& stored);

  mutable std::mutex _mutex;
  std::string _loadedPath;
  Scores _best;  // by the digest of each leaderboard id the game uses
  Scores _merged;  // what the write under way holds
  int _submissions = 0;
};

}  // namespace sdk::leaderboard::standin
