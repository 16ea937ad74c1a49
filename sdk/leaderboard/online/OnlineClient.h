// The online leaderboard's client: the queue of runs to submit and the sending of them, the
// player's identity, and the board and run reads, over the platform's HttpClient. Everything
// runs on the main thread, in Update and in the callbacks it delivers; nothing waits.
#pragma once

#include <memory>
#include <optional>

#include "engine/app/HttpClient.h"

#include "sdk/leaderboard/OnlineLeaderboard.h"
#include "sdk/leaderboard/online/PlayerIdentity.h"
#include "sdk/leaderboard/online/SubmissionQueue.h"

namespace sdk::leaderboard::online {

// What became of the last run sent.
struct SubmitOutcome {
  int status = 0;  // the server's answer; 0 for none yet
  std::string message;
  int64_t allTimeRank = 0;
};

class OnlineClient {
 public:
  static constexpr double FIRST_RETRY_SECONDS = 5;
  static constexpr double LAST_RETRY_SECONDS = 300;

  explicit OnlineClient(OnlineSettings settings);

  bool Enabled() const { return _settings.enabled; }
  void SubmitRun(int32_t score, const std::string& replay);
  void FetchBoard(BoardKind kind, std::function<void(const BoardView&)> done);
  void FetchRun(const std::string& runPath, std::function<void(const RunDownload&)> done);
  void Update();

  const PlayerIdentity& Identity() const { return _identity; }
  void ChooseName(const std::string& name);
  int Queued() const { return static_cast<int>(_queue.Size()); }
  const SubmitOutcome& LastOutcome() const { return _lastOutcome; }
  // Seconds from now until the next attempt, when a send failed; 0 when none is waiting.
  double SecondsUntilRetry() const;

 private:
  void SendFront();
  void Answered(const engine::HttpResponse& response);
  std::string Url(const std::string& path) const;

  OnlineSettings _settings;
  PlayerIdentity _identity;
  SubmissionQueue _queue;
  bool _sending = false;
  double _nextAttempt = 0;
  double _retryDelay = 0;
  SubmitOutcome _lastOutcome;
  // Answers that arrive after this client is gone find the token expired and do nothing.
  std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace sdk::leaderboard::online
