// Requests to a web server that never hold up a frame: Send returns at once, and the answer
// comes back through the callback when the main thread calls Poll (the game's leaderboard
// client polls once a frame). The desktop and headless builds send from a worker thread of
// their own (NativeHttpClient); the browser sends with fetch.
#pragma once

#include <functional>
#include <string>

namespace engine {

struct HttpRequest {
  std::string method = "GET";  // GET or POST
  std::string url;             // http://host[:port]/path?query, or a path on the page's own origin
  std::string body;
  std::string contentType = "application/json";
  int timeoutMs = 10'000;
};

struct HttpResponse {
  // 0 when no answer came: no network, no server, refused, timed out (`error` says which).
  int status = 0;
  std::string body;
  std::string error;
  int retryAfterSeconds = 0;  // from Retry-After, when the server sent one
  bool Answered() const { return status != 0; }
};

class HttpClient {
 public:
  using Done = std::function<void(const HttpResponse&)>;
  virtual ~HttpClient() = default;
  // Starts the request. `done` is called exactly once, from Poll on the calling thread, never
  // from inside Send. A client with too many requests under way answers at once with status 0.
  virtual void Send(HttpRequest request, Done done) = 0;
  // Calls `done` for each request that has finished since the last call.
  virtual void Poll() = 0;
  // Requests sent and not yet delivered by Poll.
  virtual int Pending() const = 0;
};

// The platform's own client: one for the process, made on first use.
HttpClient& PlatformHttpClient();

}  // namespace engine
