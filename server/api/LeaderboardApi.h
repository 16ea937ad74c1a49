// The leaderboard's HTTP API:
//   POST /api/runs                       a replay to verify and rank
//   GET  /api/boards/{all|week|day}      the top rows, and the rows around a player
//   GET  /api/runs/{id}                  a ranked run's replay, to watch or race
//   GET  /healthz                        whether the server and its database answer
// docs/SERVER.md describes each request and answer.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "server/api/RateLimiter.h"
#include "server/storage/Store.h"
#include "server/verify/VerificationQueue.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace server {

struct ApiSettings {
  std::size_t maxReplayBytes = 2048;
  int maxBoardRows = 100;
  int aroundEach = 5;                               // rows shown above and below a player
  std::chrono::milliseconds verifyWait{30'000};     // longest a submission waits for its play-back
  bool trustForwardedFor = false;                   // behind a proxy that sets X-Forwarded-For
};

class LeaderboardApi {
 public:
  LeaderboardApi(Store& store, VerificationQueue& verifications, RateLimiter& submissions, RateLimiter& reads,
                 std::function<int64_t()> clockMs, ApiSettings settings);

  // Adds the routes to `http`, before the page's catch-all route.
  void Register(httplib::Server& http);

  void SubmitRun(const httplib::Request& request, httplib::Response& response);
  void GetBoard(const httplib::Request& request, httplib::Response& response);
  void GetRun(const httplib::Request& request, httplib::Response& response);
  void Health(const httplib::Request& request, httplib::Response& response);

 private:
  std::string ClientOf(const httplib::Request& request) const;
  bool Admit(RateLimiter& limiter, const httplib::Request& request, httplib::Response& response);

  Store& _store;
  VerificationQueue& _verifications;
  RateLimiter& _submissions;
  RateLimiter& _reads;
  std::function<int64_t()> _clockMs;
  ApiSettings _settings;
};

}  // namespace server
