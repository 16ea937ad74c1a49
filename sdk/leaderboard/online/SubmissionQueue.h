// The runs waiting to reach the online leaderboard, oldest first, kept in
// "leaderboard-queue.json" in the data folder: a run is written there before it is first sent
// and taken out only when the server has answered for it, so a run is never lost to a crash or
// a closed page, and never counted twice (the server knows a replay it has seen).
#pragma once

#include <cstdint>
#include <deque>
#include <string>

namespace sdk::leaderboard::online {

struct QueuedRun {
  int32_t score = 0;
  std::string replay;  // bytes
};

class SubmissionQueue {
 public:
  static constexpr const char* FILE_NAME = "leaderboard-queue.json";
  // Each is a new best, so past this many the oldest (and lowest) gives its place up.
  static constexpr std::size_t MAX_RUNS = 16;

  void Load(const std::string& dataPath);
  void Push(QueuedRun run);
  // Takes the oldest run out, once the server has answered for it.
  void PopFront();
  const QueuedRun* Front() const { return _runs.empty() ? nullptr : &_runs.front(); }
  std::size_t Size() const { return _runs.size(); }

 private:
  void Save() const;

  std::string _dataPath;
  std::deque<QueuedRun> _runs;
};

}  // namespace sdk::leaderboard::online
