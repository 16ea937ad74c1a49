// --check-replays: every run the bot finishes has its replay read back from the data folder and
// verified, on a thread of its own (the game's thread runs an engine; a verification needs its
// own), and the replays' sizes and link lengths are counted. For the soak of replays
// (scripts/check-replays.sh) and CI. Constant space however many runs: counters, a fixed
// histogram and the first few mismatches.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace snowlark {

struct ReplayChecksReport {
  static constexpr std::size_t LINK_BIN = 50;   // characters a bin of the link histogram
  static constexpr std::size_t LINK_BINS = 24;  // the last holds every longer link
  static constexpr std::size_t KEPT_MISMATCHES = 8;
  static constexpr int32_t KILOMETRE = 10000;   // tenths of a metre

  uint64_t checked = 0;
  uint64_t matched = 0;
  std::vector<std::string> mismatches;  // the first few, "run N: why"
  uint64_t bytesTotal = 0;
  std::size_t bytesMax = 0;
  std::size_t linkCharsMax = 0;  // the link's text after "#run="
  std::vector<uint64_t> linkHistogram = std::vector<uint64_t>(LINK_BINS, 0);
  // The first run of 1,000 m or more: its score, bytes and link length.
  std::optional<int32_t> kilometreScore;
  std::size_t kilometreBytes = 0, kilometreLinkChars = 0;
  uint64_t verifiedSteps = 0;
  double verifySeconds = 0;  // on the checking thread, all told

  void AddTo(nlohmann::ordered_json& j) const;
};

class ReplayChecker {
 public:
  ReplayChecker();
  ~ReplayChecker();
  ReplayChecker(const ReplayChecker&) = delete;
  ReplayChecker& operator=(const ReplayChecker&) = delete;

  // Run `run` (1-based) showed `shownScore`; `bytes` is its replay file as the game wrote it, or
  // empty with `readError` when the file could not be read. Waits only when far behind.
  void Submit(uint64_t run, int32_t shownScore, std::string bytes, std::string readError);
  // Waits for every replay submitted and returns the figures.
  ReplayChecksReport Finish();

 private:
  struct Job {
    uint64_t run;
    int32_t shownScore;
    std::string bytes;
    std::string readError;
  };
  static constexpr std::size_t MAX_WAITING = 64;
  void Work();
  void Check(const Job& job);
  void Mismatch(uint64_t run, const std::string& why);

  std::mutex _mutex;
  std::condition_variable _changed;
  std::deque<Job> _jobs;
  bool _stopping = false;
  ReplayChecksReport _report;  // written by the checking thread under the mutex
  std::thread _thread;
};

}  // namespace snowlark
