// snowlark-server put together: the database, the play-back queue, the rate limits, the API,
// the page's files and the request log, on one listening port.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "server/ServerOptions.h"
#include "server/storage/Store.h"
#include "server/verify/RunVerifier.h"

namespace server {

class LeaderboardServer {
 public:
  // Opens the database (throws StoreError) and sets up the routes; `verifier` plays runs back.
  LeaderboardServer(const ServerOptions& options, RunVerifier& verifier, std::function<int64_t()> clockMs, std::FILE* log);
  ~LeaderboardServer();
  LeaderboardServer(const LeaderboardServer&) = delete;
  LeaderboardServer& operator=(const LeaderboardServer&) = delete;

  // Binds the port; the port bound (the free one chosen for 0). Throws std::runtime_error.
  int Bind();
  // Answers requests until Stop; then finishes the requests and play-backs under way.
  void Run();
  // From any thread: stop taking connections and let Run return.
  void Stop();

  Store& Database();

 private:
  struct Parts;
  std::unique_ptr<Parts> _parts;
};

// The clock the boards roll over by: milliseconds since 1970 in UTC.
int64_t SystemClockMs();

}  // namespace server
