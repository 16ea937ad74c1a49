/*
 * Keeps the highest score per leaderboard in memory and in a JSON file that another copy of the
 * game may also write. Submit loads the file for the current data folder, raises the score in
 * _best, then hands this object to UpdateStandInFile. That write uses MergeWithStored to combine
 * the stored text with _best, and Written to bring the combined result back into memory. The mutex
 * is held by Submit throughout, so the two callbacks rely on it and must not lock it again.
 */
#include "sdk/leaderboard/standin/LeaderboardStore.h"

#include "engine/app/Application.h"
#include "engine/app/Crypto.h"
#include "engine/app/Errors.h"
#include "sdk/common/StandInFile.h"
#include "sdk/leaderboard/Leaderboard.h"

namespace sdk::leaderboard {

void Leaderboard::SubmitScore(int64_t score, const std::string& leaderboardId) { standin::LeaderboardStore::Instance().Submit(score, leaderboardId); }

namespace standin {

namespace {
std::string FilePath(const std::string& dataPath) { return dataPath + "/" + LeaderboardStore::FILE_NAME; }

// The file names each leaderboard by a digest of its id: the id is a deployment setting and is
// kept out of the player's files.
std::string FileKey(const std::string& leaderboardId) {
  std::string digest;
  try {
    // Each digest byte becomes two hex digits, high half first: 0xa7 gives "a7". If hashing fails,
    // the id falls back to one fixed key that it shares with any other id whose hashing fails.
    digest = engine::crypto::Sha256(leaderboardId);
  } catch (const engine::EngineError&) {
    return "unknown";
  }
  static const char* const HEX = "0123456789abcdef";
  std::string key = "sha256:";
  for (unsigned char byte : digest) {
    key += HEX[byte >> 4];
    key += HEX[byte & 15];
  }
  return key;
}
}  // namespace

LeaderboardStore& LeaderboardStore::Instance() {
  static LeaderboardStore store;
  return store;
}

namespace {
const char* const WHAT = "the leaderboard file";

// A missing or malformed "best" gives an empty map, and an entry that is not an integer is skipped
// without losing the others.
std::map<std::string, int64_t> ScoresOf(const nlohmann::json& file) {
  std::map<std::string, int64_t> scores;
  if (!file.contains("best") || !file["best"].is_object()) return scores;
  for (const auto& [id, value] : file["best"].items())
    if (value.is_number_integer()) scores[id] = value.get<int64_t>();
  return scores;
}
}  // namespace

void LeaderboardStore::LoadFor(const std::string& dataPath) {
  if (dataPath == _loadedPath) return;
  // The path is recorded before reading, so a folder without a file is not read again on each
  // call. A different path discards the scores of the previous folder.
  _loadedPath = dataPath;
  _best.clear();
  std::optional<nlohmann::json> file = ReadStandInFile(FilePath(dataPath), WHAT);
  if (file) _best = ScoresOf(*file);
}

LeaderboardStore::Scores LeaderboardStore::ScoresIn(const std::string& stored) { return ScoresOf(StandInFileContent(stored)); }

std::string LeaderboardStore::MergeWithStored(const std::optional<std::string>& stored) {
  // Starts afresh from _best on each call, so nothing remains from an earlier merge. If this copy
  // holds 500 and the file 700, the result is 700; if the file holds 300, it is 500. Leaderboards
  // found only in the file are kept too.
  _merged = _best;
  if (stored)
    for (const auto& [key, score] : ScoresIn(*stored))
      if (auto it = _merged.find(key); it == _merged.end() || it->second < score) _merged[key] = score;
  nlohmann::json file;
  file["best"] = _merged;
  return StandInFileText(file);
}

void LeaderboardStore::Written() {
  // Scores are only ever raised here, so a better one from the other copy also counts in later
  // Submit comparisons.
  for (const auto& [key, score] : _merged)
    if (auto it = _best.find(key); it == _best.end() || it->second < score) _best[key] = score;
}

void LeaderboardStore::Submit(int64_t score, const std::string& leaderboardId) {
  const std::string dataPath = engine::Application::PersistentDataPath();
  std::lock_guard lock(_mutex);
  LoadFor(dataPath);
  // Counted before the comparison, so a score that does not beat the best still adds one.
  ++_submissions;
  const std::string key = FileKey(leaderboardId);
  auto it = _best.find(key);
  if (it != _best.end() && it->second >= score) return;  // the service keeps the best
  _best[key] = score;
  UpdateStandInFile(FilePath(dataPath), *this, WHAT);
}

std::optional<int64_t> LeaderboardStore::Best(const std::string& leaderboardId) {
  std::lock_guard lock(_mutex);
  // The file is read only if no folder has been loaded yet; otherwise the answer comes from
  // memory.
  if (_loadedPath.empty()) LoadFor(engine::Application::PersistentDataPath());
  auto it = _best.find(FileKey(leaderboardId));
  if (it == _best.end()) return std::nullopt;
  return it->second;
}

int LeaderboardStore::Submissions() const {
  std::lock_guard lock(_mutex);
  return _submissions;
}

void LeaderboardStore::Reset() {
  std::lock_guard lock(_mutex);
  _loadedPath.clear();
  _best.clear();
  _merged.clear();
  _submissions = 0;
}

}  // namespace standin
}  // namespace sdk::leaderboard
