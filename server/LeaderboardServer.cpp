#include "server/LeaderboardServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "server/api/JsonReply.h"
#include "server/api/LeaderboardApi.h"
#include "server/api/RateLimiter.h"
#include "server/http/ConnectionWorkers.h"
#include "server/http/RequestLog.h"
#include "server/http/StaticSite.h"
#include "server/storage/OpenStore.h"
#include "server/verify/VerificationQueue.h"

namespace server {

namespace {
// The library listens with a backlog of 5; a burst of clients needs the kernel to hold more.
constexpr int LISTEN_BACKLOG = 1024;
// Keep-alive: a connection answers this many requests before the server closes it, so one
// client cannot hold a connection thread for ever.
constexpr int KEEP_ALIVE_REQUESTS = 100;

class Listener final : public httplib::Server {
 public:
  bool RaiseBacklog() { return ::listen(svr_sock_, LISTEN_BACKLOG) == 0; }
};

int HardwareThreads() {
  const unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : static_cast<int>(n);
}
}  // namespace

int64_t SystemClockMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

struct LeaderboardServer::Parts {
  ServerOptions options;
  std::unique_ptr<Store> store;
  std::unique_ptr<VerificationQueue> verifications;
  std::unique_ptr<RateLimiter> submissions;
  std::unique_ptr<RateLimiter> reads;
  std::unique_ptr<LeaderboardApi> api;
  std::unique_ptr<StaticSite> site;
  std::unique_ptr<RequestLog> log;
  Listener http;
  std::atomic<bool> running{false};
  std::atomic<bool> stopRequested{false};
  std::atomic<bool> finished{false};
};

LeaderboardServer::LeaderboardServer(const ServerOptions& options, RunVerifier& verifier, std::function<int64_t()> clockMs, std::FILE* log)
    : _parts(std::make_unique<Parts>()) {
  Parts& p = *_parts;
  p.options = options;
  p.store = OpenStore(options.db, options.dbConnections, clockMs);
  VerifyLimits limits;
  limits.maxSteps = options.maxSteps;
  limits.maxTime = std::chrono::milliseconds(static_cast<int64_t>(options.maxSeconds * 1000));
  const int workers = options.verifiers > 0 ? options.verifiers : HardwareThreads();
  p.verifications = std::make_unique<VerificationQueue>(verifier, limits, workers, options.queue);
  p.submissions = std::make_unique<RateLimiter>(options.submitPerMinute / 60.0, options.submitBurst);
  p.reads = std::make_unique<RateLimiter>(options.readsPerSecond, options.readBurst);
  ApiSettings settings;
  settings.trustForwardedFor = options.trustProxy;
  settings.verifyWait = std::chrono::milliseconds(static_cast<int64_t>(options.maxSeconds * 1000)) * 4 + std::chrono::seconds(5);
  p.api = std::make_unique<LeaderboardApi>(*p.store, *p.verifications, *p.submissions, *p.reads, clockMs, settings);
  p.log = std::make_unique<RequestLog>(log);

  const int threads = options.httpThreads;
  p.http.new_task_queue = [threads] { return new ConnectionWorkers(threads, static_cast<std::size_t>(threads) * 4); };
  p.http.set_payload_max_length(4096);
  p.http.set_read_timeout(options.timeoutSeconds, 0);
  p.http.set_write_timeout(options.timeoutSeconds, 0);
  p.http.set_keep_alive_timeout(options.timeoutSeconds);
  p.http.set_keep_alive_max_count(KEEP_ALIVE_REQUESTS);
  p.http.set_tcp_nodelay(true);
  // The library's default also sets SO_REUSEPORT, which would let a second process take the same
  // port and half the connections: only SO_REUSEADDR (a quick restart after a stop) here.
  p.http.set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  p.http.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
    RequestLog::MarkStart();
    return httplib::Server::HandlerResponse::Unhandled;
  });
  p.http.set_logger([&log = *p.log](const httplib::Request& q, const httplib::Response& r) { log.Write(q, r); });
  // What the library refuses by itself (a body over 4 KB, a malformed request line) is JSON too.
  p.http.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& r) {
    if (!r.body.empty() || r.content_length_ > 0) return httplib::Server::HandlerResponse::Unhandled;
    const std::string reason = r.status == 413 ? "the body is larger than 4 KB" : r.status == 404 ? "no such request" : "bad request";
    WriteError(r, r.status, reason);
    return httplib::Server::HandlerResponse::Handled;
  }));
  p.http.set_exception_handler([log](const httplib::Request&, httplib::Response& r, std::exception_ptr error) {
    std::string what = "unknown";
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
    std::fprintf(log, "snowlark-server: error: %s\n", what.c_str());
    WriteError(r, 500, "the server failed to answer: try again later");
  });
  p.api->Register(p.http);
  if (!options.www.empty()) {
    p.site = std::make_unique<StaticSite>(options.www);
    p.http.Get("/.*", [site = p.site.get()](const httplib::Request& q, httplib::Response& r) { site->Serve(q, r); });
  }
}

LeaderboardServer::~LeaderboardServer() {
  Stop();
  // The connection threads are joined by Run; the play-backs in flight finish here.
  _parts->verifications->Shutdown();
}

int LeaderboardServer::Bind() {
  Parts& p = *_parts;
  int port = p.options.port;
  if (port == 0) {
    port = p.http.bind_to_any_port(p.options.host);
    if (port <= 0) throw std::runtime_error("cannot listen on " + p.options.host + ": no free port");
  } else if (!p.http.bind_to_port(p.options.host, port)) {
    throw std::runtime_error("cannot listen on " + p.options.host + ":" + std::to_string(port) + " (in use, or not an address here)");
  }
  p.http.RaiseBacklog();
  return port;
}

void LeaderboardServer::Run() {
  Parts& p = *_parts;
  p.running = true;
  if (!p.stopRequested) p.http.listen_after_bind();
  p.finished = true;
}

void LeaderboardServer::Stop() {
  Parts& p = *_parts;
  p.stopRequested = true;
  if (!p.running) return;  // Run will not start listening
  // The library only stops a server that is already listening.
  while (!p.finished && !p.http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  p.http.stop();
}

Store& LeaderboardServer::Database() { return *_parts->store; }

}  // namespace server
