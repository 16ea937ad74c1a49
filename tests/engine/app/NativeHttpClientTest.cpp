// The desktop's HTTP client against a server on a loopback port: answers arrive only through
// Poll on the caller's thread, never inside Send; no server, a bad address or too many
// requests at once answer with status 0 and a reason; nothing is lost or answered twice.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/app/MemoryStats.h"
#include "engine/app/NativeHttpClient.h"
#include "tests/support/LoopbackPort.h"

namespace {

using testsupport::ClosedLoopbackPort;

using engine::HttpRequest;
using engine::HttpResponse;
using engine::NativeHttpClient;

// A real HTTP server on its own thread, with one route for each kind of answer the tests need. Its
// handlers and its thread hold `this`, so the destructor ends both before any member goes.
class LocalServer {
 public:
  LocalServer() {
    _server.Get("/hello", [](const httplib::Request&, httplib::Response& r) { r.set_content("hi", "text/plain"); });
    _server.Post("/echo", [](const httplib::Request& q, httplib::Response& r) {
      r.status = 201;
      r.set_content(q.body + "|" + q.get_header_value("Content-Type"), "text/plain");
    });
    _server.Get("/busy", [](const httplib::Request&, httplib::Response& r) {
      r.status = 503;
      r.set_header("Retry-After", "7");
    });
    // Holds its request open until Release, so a test decides how long requests stay pending.
    _server.Get("/slow", [this](const httplib::Request&, httplib::Response& r) {
      while (!_release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      r.set_content("late", "text/plain");
    });
    // Binding happens here and listening on the thread, so the port is known and Url works as soon
    // as the constructor returns.
    _port = _server.bind_to_any_port("127.0.0.1");
    _thread = std::thread([this] { _server.listen_after_bind(); });
  }
  ~LocalServer() {
    // The order matters: release first, so that no handler is left spinning in /slow; then wait
    // until the server runs, as a stop that came before it would be missed and the join would
    // hang; then stop and join.
    _release = true;
    while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    _server.stop();
    _thread.join();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }
  void Release() { _release = true; }

 private:
  httplib::Server _server;
  std::thread _thread;
  std::atomic<bool> _release{false};
  int _port = 0;
};

// Polls until `client` has nothing pending, or a few seconds have passed.
void PollUntilDone(NativeHttpClient& client) {
  // 5000 turns of at least 1 ms each. A client that never finishes ends the loop too, and the
  // caller's own checks then fail instead of the test hanging.
  for (int i = 0; i < 5000 && client.Pending() > 0; ++i) {
    client.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  client.Poll();
}

TEST(NativeHttpClient, AnswersComeThroughPollOnTheCallersThread) {
  LocalServer server;
  NativeHttpClient client;
  const auto caller = std::this_thread::get_id();
  std::vector<HttpResponse> answers;
  // Runs inside Poll, so the thread it sees is the one that polled.
  auto keep = [&](const HttpResponse& r) {
    EXPECT_EQ(std::this_thread::get_id(), caller);
    answers.push_back(r);
  };
  client.Send({"GET", server.Url("/hello"), "", "text/plain", 5000}, keep);
  client.Send({"POST", server.Url("/echo"), "{\"a\":1}", "application/json", 5000}, keep);
  client.Send({"GET", server.Url("/busy"), "", "text/plain", 5000}, keep);
  EXPECT_TRUE(answers.empty()) << "an answer before Poll";
  PollUntilDone(client);
  // The checks below go by position: the answers are expected in the order the requests were sent.
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0].status, 200);
  EXPECT_EQ(answers[0].body, "hi");
  EXPECT_EQ(answers[1].status, 201);
  EXPECT_EQ(answers[1].body, "{\"a\":1}|application/json");
  // An error status from the server still counts as an answer; its Retry-After header arrives as a
  // number of seconds.
  EXPECT_EQ(answers[2].status, 503);
  EXPECT_EQ(answers[2].retryAfterSeconds, 7);
  EXPECT_EQ(client.Pending(), 0);
}

TEST(NativeHttpClient, NoServerOrABadAddressAnswersWithNoStatusAndAReason) {
  NativeHttpClient client;
  std::vector<HttpResponse> answers;
  // A port nobody listens on: bound, then closed.
  const int closedPort = ClosedLoopbackPort();
  client.Send({"GET", "http://127.0.0.1:" + std::to_string(closedPort) + "/api", "", "text/plain", 2000},
              [&](const HttpResponse& r) { answers.push_back(r); });
  // A scheme the client does not speak is reported through the callback like a failed connection,
  // not by a throw from Send.
  client.Send({"GET", "ftp://example/x", "", "text/plain", 2000}, [&](const HttpResponse& r) { answers.push_back(r); });
  PollUntilDone(client);
  ASSERT_EQ(answers.size(), 2u);
  for (const HttpResponse& r : answers) {
    EXPECT_FALSE(r.Answered());
    EXPECT_FALSE(r.error.empty());
  }
}

TEST(NativeHttpClient, PastItsLimitARequestIsAnsweredAtOnceAndNoneIsLost) {
  LocalServer server;
  NativeHttpClient client;
  int answered = 0;
  int refused = 0;
  // /slow answers nothing before Release, so the first MAX_PENDING requests fill the client and
  // the last 4 find it full.
  for (int i = 0; i < NativeHttpClient::MAX_PENDING + 4; ++i)
    client.Send({"GET", server.Url("/slow"), "", "text/plain", 10000}, [&](const HttpResponse& r) {
      ++answered;
      if (!r.Answered()) ++refused;
    });
  // A single Poll must deliver the 4 refusals, while the accepted requests are still held by the
  // server.
  client.Poll();
  EXPECT_EQ(refused, 4);
  server.Release();
  PollUntilDone(client);
  // The accepted requests are answered after the release and the refused ones are not answered
  // again: the total is MAX_PENDING + 4 and refused stays at 4.
  EXPECT_EQ(answered, NativeHttpClient::MAX_PENDING + 4);
  EXPECT_EQ(refused, 4);
}

// The game polls once a step, in every frame of a run, where nothing may be allocated.
TEST(NativeHttpClient, PollingAllocatesNothingBeforeOrAfterAnswers) {
  // Without the counting allocator the differences below would prove nothing, so this fails here
  // and does not skip.
  ASSERT_TRUE(engine::memory::IsCounting());
  LocalServer server;
  NativeHttpClient client;
  // Gives the number of allocations made by 100 polls, as the difference of two readings.
  auto pollsAllocate = [&] {
    const uint64_t before = engine::memory::OurAllocationCount();
    for (int i = 0; i < 100; ++i) client.Poll();
    return engine::memory::OurAllocationCount() - before;
  };
  EXPECT_EQ(pollsAllocate(), 0u) << "with nothing ever sent";
  int answered = 0;
  for (int i = 0; i < 3; ++i) client.Send({"GET", server.Url("/hello"), "", "text/plain", 5000}, [&](const HttpResponse&) { ++answered; });
  PollUntilDone(client);
  ASSERT_EQ(answered, 3);
  // Handing out answers may allocate; the polls that follow must not, so the count starts afresh
  // after the last answer.
  EXPECT_EQ(pollsAllocate(), 0u) << "once answers have been handed out";
}

// A missing port becomes 80, a missing path becomes "/", and the query stays part of the path. An
// empty host, a user name before the host, port 0 and a port above 65535 are refused, as is an
// address without the http scheme.
TEST(NativeHttpClient, ReadsOnlyPlainHttpAddresses) {
  struct Case {
    const char* url;
    bool ok;
    const char* host;
    int port;
    const char* path;
  };
  for (const Case& c : std::vector<Case>{
           {"http://127.0.0.1:8080/api/runs", true, "127.0.0.1", 8080, "/api/runs"},
           {"http://lark.local/api/boards/all?limit=10", true, "lark.local", 80, "/api/boards/all?limit=10"},
           {"http://host:8080", true, "host", 8080, "/"},
           {"https://host/api", false, "", 0, ""},
           {"http://:80/x", false, "", 0, ""},
           {"http://host:0/x", false, "", 0, ""},
           {"http://host:99999/x", false, "", 0, ""},
           {"http://user@host/x", false, "", 0, ""},
           {"/api/runs", false, "", 0, ""},
       }) {
    std::string host;
    std::string path;
    int port = 0;
    EXPECT_EQ(NativeHttpClient::SplitUrl(c.url, host, port, path), c.ok) << c.url;
    // For a refused address the host, port and path are left unchecked, so callers should not rely
    // on them.
    if (!c.ok) continue;
    EXPECT_EQ(host, c.host) << c.url;
    EXPECT_EQ(port, c.port) << c.url;
    EXPECT_EQ(path, c.path) << c.url;
  }
}

}  // namespace
