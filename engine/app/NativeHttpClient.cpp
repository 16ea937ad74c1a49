/*
 * Performs HTTP requests on one worker thread and hands the answers back on the thread that polls.
 * Send queues a request and wakes the worker; Work takes requests in order, carries each out over
 * httplib and queues the answer beside its callback; Poll swaps the answers out and runs the
 * callbacks. One mutex guards both queues and _pending, which counts a request from Send until
 * Poll takes its answer.
 */
#include "engine/app/NativeHttpClient.h"

#include <httplib.h>

#include <charconv>

namespace engine {

HttpClient& PlatformHttpClient() {
  static NativeHttpClient client;
  return client;
}

// The worker may run before this constructor returns; _worker is declared last, so the mutex,
// queues and flags it uses already exist.
NativeHttpClient::NativeHttpClient() : _worker([this] { Work(); }) {}

NativeHttpClient::~NativeHttpClient() {
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
  }
  _wake.notify_all();
  // Waits out a request already being sent; Work checks _stopping before the queue, so it starts
  // no further one.
  _worker.join();
}

bool NativeHttpClient::SplitUrl(const std::string& url, std::string& host, int& port, std::string& path) {
  const std::string scheme = "http://";
  if (!url.starts_with(scheme)) return false;
  const std::size_t hostStart = scheme.size();
  const std::size_t slash = url.find('/', hostStart);
  const std::string authority = url.substr(hostStart, slash == std::string::npos ? std::string::npos : slash - hostStart);
  path = slash == std::string::npos ? "/" : url.substr(slash);
  const std::size_t colon = authority.rfind(':');
  port = 80;
  host = authority;
  if (colon != std::string::npos && authority.find(']') == std::string::npos) {
    host = authority.substr(0, colon);
    const std::string digits = authority.substr(colon + 1);
    // All the text after the colon must be a number from 1 to 65535: "8080" passes, while "",
    // "80x" and "70000" are refused.
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    if (ec != std::errc() || end != digits.data() + digits.size() || port < 1 || port > 65535) return false;
  }
  return !host.empty() && host.find('@') == std::string::npos;
}

void NativeHttpClient::Send(HttpRequest request, Done done) {
  {
    std::lock_guard lock(_mutex);
    if (_pending < MAX_PENDING) {
      ++_pending;
      _requests.emplace_back(std::move(request), std::move(done));
      _wake.notify_one();
      return;
    }
    // The refusal travels through the answer queue, so its callback also runs from Poll. It counts
    // as pending too, because Poll subtracts one for every answer it takes.
    HttpResponse busy;
    busy.error = "too many requests under way";
    ++_pending;
    _answers.emplace_back(std::move(busy), std::move(done));
    _answered.store(_answers.size(), std::memory_order_release);
  }
}

void NativeHttpClient::Work() {
  for (;;) {
    std::pair<HttpRequest, Done> job;
    {
      std::unique_lock lock(_mutex);
      _wake.wait(lock, [this] { return _stopping || !_requests.empty(); });
      if (_stopping) return;
      job = std::move(_requests.front());
      _requests.pop_front();
    }
    const HttpRequest& request = job.first;
    HttpResponse response;
    std::string host;
    std::string path;
    int port = 0;
    if (!SplitUrl(request.url, host, port, path)) {
      response.error = "not an http:// address: " + request.url;
    } else {
      httplib::Client client(host, port);
      const time_t seconds = request.timeoutMs / 1000;
      // The remainder in microseconds: 2500 ms becomes 2 s and 500000 us. The limit applies to
      // connecting, reading and writing separately.
      const time_t micros = (request.timeoutMs % 1000) * 1000;
      client.set_connection_timeout(seconds, micros);
      client.set_read_timeout(seconds, micros);
      client.set_write_timeout(seconds, micros);
      httplib::Result result = request.method == "POST" ? client.Post(path, request.body, request.contentType) : client.Get(path);
      if (!result) {
        response.error = httplib::to_string(result.error());
      } else {
        response.status = result->status;
        response.body = result->body;
        const std::string retry = result->get_header_value("Retry-After");
        // A missing header or an HTTP date does not parse as a number and leaves the 0 in place.
        std::from_chars(retry.data(), retry.data() + retry.size(), response.retryAfterSeconds);
      }
    }
    std::lock_guard lock(_mutex);
    _answers.emplace_back(std::move(response), std::move(job.second));
    _answered.store(_answers.size(), std::memory_order_release);
  }
}

void NativeHttpClient::Poll() {
  // Every frame polls and almost none has an answer: a look at the count, no lock, no list.
  if (_answered.load(std::memory_order_acquire) == 0 || _polling) return;
  _polling = true;
  {
    std::lock_guard lock(_mutex);
    _ready.swap(_answers);  // both keep their room: a frame that polls allocates nothing
    _pending -= static_cast<int>(_ready.size());
    _answered.store(0, std::memory_order_relaxed);
  }
  // Runs without the lock, so a callback may call Send or Pending, which take it.
  for (auto& [response, done] : _ready)
    if (done) done(response);
  _ready.clear();
  _polling = false;
}

int NativeHttpClient::Pending() const {
  std::lock_guard lock(_mutex);
  return _pending;
}

}  // namespace engine
