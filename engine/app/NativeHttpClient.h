// HttpClient for the desktop and headless builds: requests go out one at a time from a worker
// thread, over cpp-httplib's client. What crosses between the threads is two queues under one
// lock: requests in, answers out; the callbacks run only in Poll, on the caller's thread,
// which looks at an atomic count before it takes the lock.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/app/HttpClient.h"

namespace engine {

class NativeHttpClient final : public HttpClient {
 public:
  static constexpr int MAX_PENDING = 16;

  NativeHttpClient();
  ~NativeHttpClient() override;
  NativeHttpClient(const NativeHttpClient&) = delete;
  NativeHttpClient& operator=(const NativeHttpClient&) = delete;

  void Send(HttpRequest request, Done done) override;
  void Poll() override;
  int Pending() const override;

  // Splits "http://host:port/path" into its parts; false for anything else (https is not
  // spoken: the game's server is reached over plain HTTP on a local network or behind a proxy
  // that terminates TLS for browsers only).
  static bool SplitUrl(const std::string& url, std::string& host, int& port, std::string& path);

 private:
  void Work();

  mutable std::mutex _mutex;
  std::condition_variable _wake;
  std::deque<std::pair<HttpRequest, Done>> _requests;
  std::deque<std::pair<HttpResponse, Done>> _answers;
  // Set with _answers under the lock; Poll reads it first, without the lock.
  std::atomic<std::size_t> _answered{0};
  // Poll's own: the answers it is handing out (a callback that polls again waits for the next).
  std::deque<std::pair<HttpResponse, Done>> _ready;
  bool _polling = false;
  int _pending = 0;
  bool _stopping = false;
  std::thread _worker;
};

}  // namespace engine
