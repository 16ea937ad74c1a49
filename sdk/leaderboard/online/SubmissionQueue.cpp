/*
 * Holds the waiting runs in memory and mirrors them to a JSON file, which is rewritten whole after
 * each Push and each PopFront that removes a run. Load must come first, because it sets the folder
 * Save writes to. Load itself writes nothing, so entries it skips stay in the file until the next
 * Save.
 */
#include "sdk/leaderboard/online/SubmissionQueue.h"

#include "engine/app/Crypto.h"
#include "engine/app/Errors.h"
#include "sdk/common/StandInFile.h"

namespace sdk::leaderboard::online {

namespace {
constexpr const char* WHAT = "the leaderboard queue";
}

void SubmissionQueue::Load(const std::string& dataPath) {
  _dataPath = dataPath;
  _runs.clear();
  std::optional<nlohmann::json> file = ReadStandInFile(_dataPath + "/" + FILE_NAME, WHAT);
  if (!file || !file->contains("runs") || !(*file)["runs"].is_array()) return;
  for (const nlohmann::json& entry : (*file)["runs"]) {
    if (!entry.is_object() || !entry.contains("score") || !entry["score"].is_number_integer() || !entry.contains("replay") ||
        !entry["replay"].is_string())
      continue;
    try {
      _runs.push_back({entry["score"].get<int32_t>(), engine::crypto::Base64Decode(entry["replay"].get<std::string>())});
    } catch (const engine::FormatError&) {
      // A damaged entry cannot be sent: the others still are.
    }
  }
  while (_runs.size() > MAX_RUNS) _runs.pop_front();
}

void SubmissionQueue::Push(QueuedRun run) {
  // With 16 runs held, the new one makes 17 and the loop drops the oldest before saving.
  _runs.push_back(std::move(run));
  while (_runs.size() > MAX_RUNS) _runs.pop_front();
  Save();
}

void SubmissionQueue::PopFront() {
  if (_runs.empty()) return;
  // A pointer obtained from Front refers to this element, so it must not be used afterwards.
  _runs.pop_front();
  Save();
}

void SubmissionQueue::Save() const {
  nlohmann::json runs = nlohmann::json::array();
  // A replay is raw bytes, which need not be the valid UTF-8 a JSON string requires, hence the
  // Base64.
  for (const QueuedRun& run : _runs) runs.push_back({{"score", run.score}, {"replay", engine::crypto::Base64Encode(run.replay)}});
  WriteStandInFile(_dataPath + "/" + FILE_NAME, nlohmann::json{{"version", 1}, {"runs", runs}}, WHAT);
}

}  // namespace sdk::leaderboard::online
