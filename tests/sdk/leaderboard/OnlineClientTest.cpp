// The game's online leaderboard client against a small server on a loopback port, over the
// desktop's real HTTP client: a run waits in the data folder while there is no server, across a
// restart, and is sent once when there is; refusals are dropped, busy answers retried later;
// the player's id lasts; boards come back with the player's own row, or a reason.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/app/NativeHttpClient.h"
#include "sdk/leaderboard/online/OnlineClient.h"
#include "tests/support/LoopbackPort.h"

namespace {

using testsupport::ClosedLoopbackPort;

namespace fs = std::filesystem;
using nlohmann::json;
using sdk::leaderboard::BoardKind;
using sdk::leaderboard::BoardView;
using sdk::leaderboard::OnlineSettings;
using sdk::leaderboard::online::OnlineClient;

// A leaderboard that records what it was sent and answers as the test says.
class FakeLeaderboard {
 public:
  // Routes are set up before the listening thread starts, and the constructor returns once the
  // server is running, so a test can use the port straight away.
  FakeLeaderboard() {
    _server.Post("/api/runs", [this](const httplib::Request& q, httplib::Response& r) {
      // Handlers run on the HTTP server's own threads while the test reads from its thread, so
      // what they record is written under the lock.
      std::lock_guard lock(_mutex);
      bodies.push_back(json::parse(q.body));
      r.status = status;
      // Of the statuses the tests set, 503 alone tells the client when to come back: 30 seconds.
      if (status == 503) r.set_header("Retry-After", "30");
      r.set_content(status == 201 ? R"({"run":1,"score":5,"ranks":{"all":4,"week":2,"day":1}})" : R"({"error":"no"})", "application/json");
    });
    _server.Get("/api/boards/week", [this](const httplib::Request& q, httplib::Response& r) {
      std::lock_guard lock(_mutex);
      // The id asked about is echoed as the player of the "around" row. The client should
      // therefore take rank 40 as its own and leave the "someone-else" row in "top" unmarked.
      boardQuery = q.get_param_value("around");
      r.set_content(R"({"board":"week","top":[{"rank":1,"player":"someone-else","name":"Ace","score":900,"date":"d","run":"/api/runs/7"}],
                       "around":[{"rank":40,"player":")" + boardQuery + R"(","name":"Me","score":12,"date":"d","run":"/api/runs/9"}]})",
                    "application/json");
    });
    // Binding comes before the thread, so the port the system picked is known here and no number
    // has to be fixed in advance.
    port = _server.bind_to_any_port("127.0.0.1");
    _thread = std::thread([this] { _server.listen_after_bind(); });
    while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~FakeLeaderboard() {
    // Stopping makes the listening call return. The join would wait for ever without it, and
    // destroying a thread that was not joined would end the program.
    _server.stop();
    _thread.join();
  }
  std::size_t Posts() {
    std::lock_guard lock(_mutex);
    return bodies.size();
  }
  // Needs at least one recorded post, since back() on an empty vector is undefined; check Posts()
  // first.
  json LastBody() {
    std::lock_guard lock(_mutex);
    return bodies.back();
  }

  // Atomic because a test changes it while the server's threads may be reading it.
  std::atomic<int> status{201};
  std::vector<json> bodies;
  std::string boardQuery;
  int port = 0;

 private:
  std::mutex _mutex;
  httplib::Server _server;
  std::thread _thread;
};

class OnlineClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, not a pointer to a literal: mkdtemp replaces the X's in place with the
    // name it made.
    char pattern[] = "/tmp/snowlark-online-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    folder = pattern;
  }
  void TearDown() override { fs::remove_all(folder); }

  // The settings point at the fixture's HTTP client and read its clock through `this`, so a client
  // built from them must not outlive the test. Two clients with these settings share one data
  // folder, which is how the tests imitate a restart.
  OnlineSettings Settings(int port) {
    OnlineSettings settings;
    settings.enabled = true;
    settings.serverUrl = "http://127.0.0.1:" + std::to_string(port);
    settings.dataPath = folder;
    settings.http = &http;
    settings.now = [this] { return now; };
    return settings;
  }
  // Frames until nothing is under way (each frame a millisecond of real time for the worker).
  void RunFrames(OnlineClient& client, int frames = 3000) {
    for (int i = 0; i < frames; ++i) {
      client.Update();
      // Pending is zero before a first request has begun, so the loop makes at least four updates
      // (i = 0 to 3) before it believes that nothing is under way. With the default count it gives
      // up after about three seconds.
      if (http.Pending() == 0 && i > 2) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  std::string folder;
  engine::NativeHttpClient http;
  // The clients' time in seconds. It moves when a test moves it, so retry waits can be compared
  // exactly and cost no real waiting.
  double now = 100;
};

TEST_F(OnlineClientTest, ARunWaitsAcrossARestartUntilTheServerIsThereAndIsSentOnce) {
  const int closedPort = ClosedLoopbackPort();
  std::string playerId;
  {
    OnlineClient offline(Settings(closedPort));
    playerId = offline.Identity().playerId;
    // The length is given because the replay holds a zero byte: 6 + 1 + 5 = 12. Built from the
    // literal alone, the string would end after "replay".
    offline.SubmitRun(1234, std::string("replay\0bytes", 12));
    RunFrames(offline);
    EXPECT_EQ(offline.Queued(), 1);
    // Status 0 stands for no HTTP answer at all, as the port is closed.
    EXPECT_EQ(offline.LastOutcome().status, 0);
    // The clock has stood still since the failure, so the whole first wait is left.
    EXPECT_DOUBLE_EQ(offline.SecondsUntilRetry(), OnlineClient::FIRST_RETRY_SECONDS);
  }
  FakeLeaderboard server;
  // The clock still reads 100, so the send below also shows that the first client's retry wait
  // does not hold back a restarted one.
  OnlineClient restarted(Settings(server.port));
  EXPECT_EQ(restarted.Identity().playerId, playerId) << "the same player after a restart";
  EXPECT_EQ(restarted.Queued(), 1) << "the run was kept in the data folder";
  RunFrames(restarted);
  ASSERT_EQ(server.Posts(), 1u);
  const json body = server.LastBody();
  EXPECT_EQ(body["playerId"], playerId);
  EXPECT_EQ(body["replay"], "cmVwbGF5AGJ5dGVz");  // base64url, no padding
  EXPECT_EQ(body["playerKey"].get<std::string>().size(), 43u);
  EXPECT_TRUE(body["name"].get<std::string>().starts_with("Lark "));
  EXPECT_EQ(restarted.Queued(), 0);
  // The 4 is "all" in the ranks the fake answers with; "week" is 2 and "day" is 1, so a mix-up
  // would show.
  EXPECT_EQ(restarted.LastOutcome().allTimeRank, 4);
  RunFrames(restarted, 50);
  EXPECT_EQ(server.Posts(), 1u) << "sent twice";
  // This client is never updated, so its count is what it loaded from the folder: the sent run
  // must be gone from disk, not just from memory.
  OnlineClient again(Settings(server.port));
  EXPECT_EQ(again.Queued(), 0) << "the sent run came back after a restart";
}

TEST_F(OnlineClientTest, ABusyServerIsAskedAgainOnlyWhenItSaid) {
  FakeLeaderboard server;
  server.status = 503;
  OnlineClient client(Settings(server.port));
  client.SubmitRun(50, "r1");
  RunFrames(client);
  EXPECT_EQ(server.Posts(), 1u);
  EXPECT_EQ(client.Queued(), 1);
  EXPECT_DOUBLE_EQ(client.SecondsUntilRetry(), 30);
  // 29 of the 30 seconds: the updates that follow must not post.
  now += 29;
  RunFrames(client, 30);
  EXPECT_EQ(server.Posts(), 1u) << "asked again before Retry-After";
  server.status = 201;
  // Now exactly 30 seconds have passed, and that already counts as due.
  now += 1;
  RunFrames(client);
  EXPECT_EQ(server.Posts(), 2u);
  EXPECT_EQ(client.Queued(), 0);
}

TEST_F(OnlineClientTest, AnswersThatWillNotChangeTakeTheRunOutOfTheQueue) {
  FakeLeaderboard server;
  // The three clients share the folder, so a run one of them left behind would be counted by the
  // next. Each replay has its own text, so no two runs are the same.
  for (int status : {409, 422, 400}) {
    server.status = status;
    OnlineClient client(Settings(server.port));
    client.SubmitRun(50, "run for " + std::to_string(status));
    RunFrames(client);
    EXPECT_EQ(client.Queued(), 0) << status;
    EXPECT_EQ(client.LastOutcome().status, status);
  }
  // One post for each status: none of the refused runs was tried again.
  EXPECT_EQ(server.Posts(), 3u);
}

TEST_F(OnlineClientTest, TheChosenNameLastsAndADamagedIdentityIsReplaced) {
  {
    // The port hardly matters here: this test calls no Update, submits no run and asks for no
    // board.
    OnlineClient client(Settings(1));
    EXPECT_FALSE(client.Identity().nameChosen);
    EXPECT_FALSE(fs::exists(folder + "/leaderboard-player.json")) << "written before the player did anything";
    client.ChooseName("Lark 4821");
  }
  const auto permissions = fs::status(folder + "/leaderboard-player.json").permissions();
  EXPECT_EQ(permissions & (fs::perms::group_all | fs::perms::others_all), fs::perms::none) << "the key is the player's alone";
  OnlineClient reopened(Settings(1));
  EXPECT_TRUE(reopened.Identity().nameChosen);
  EXPECT_EQ(reopened.Identity().name, "Lark 4821");
  const std::string id = reopened.Identity().playerId;
  // The temporary stream truncates the file and closes at the end of the statement, so the damage
  // is on disk before the next client reads it.
  std::ofstream(folder + "/leaderboard-player.json") << "{ not json";
  OnlineClient fresh(Settings(1));
  EXPECT_NE(fresh.Identity().playerId, id);
  EXPECT_EQ(fresh.Identity().playerId.size(), 16u);
  EXPECT_FALSE(fresh.Identity().nameChosen);
  // The prefix searched for ends in a dot, so the identity file under its usual name does not
  // count as the copy set aside.
  bool setAside = false;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().starts_with("leaderboard-player.json.")) setAside = true;
  EXPECT_TRUE(setAside) << "the damaged file was not kept aside";
}

TEST_F(OnlineClientTest, ABoardComesBackWithThePlayersOwnRowOrAReason) {
  FakeLeaderboard server;
  OnlineClient client(Settings(server.port));
  // Stays empty until the callback runs, which tells "not answered yet" from an answer with
  // nothing in it.
  std::optional<BoardView> view;
  client.FetchBoard(BoardKind::Week, [&](const BoardView& v) { view = v; });
  EXPECT_FALSE(view) << "answered inside the call";
  RunFrames(client);
  ASSERT_TRUE(view);
  EXPECT_TRUE(view->online);
  ASSERT_EQ(view->top.size(), 1u);
  EXPECT_EQ(view->top[0].name, "Ace");
  EXPECT_FALSE(view->top[0].mine);
  // Rank 40 is found in "around" alone, as "top" holds just the first row.
  EXPECT_EQ(view->mine.rank, 40);
  EXPECT_TRUE(view->mine.mine);
  EXPECT_EQ(server.boardQuery, client.Identity().playerId);

  std::optional<BoardView> missing;
  client.FetchBoard(BoardKind::Day, [&](const BoardView& v) { missing = v; });  // the fake has no day board
  RunFrames(client);
  ASSERT_TRUE(missing);
  EXPECT_FALSE(missing->online);
  EXPECT_EQ(missing->problem, "The leaderboard did not answer as expected");

  OnlineSettings none = Settings(server.port);
  none.enabled = false;
  OnlineClient noServer(none);
  std::optional<BoardView> told;
  noServer.FetchBoard(BoardKind::All, [&](const BoardView& v) { told = v; });
  // No frames are run before this check: with the leaderboard disabled the reason comes inside the
  // call, unlike the fetches above.
  ASSERT_TRUE(told);
  EXPECT_EQ(told->problem, "No leaderboard server is set");
}

}  // namespace
