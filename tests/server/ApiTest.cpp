// The API over HTTP, over both databases: what a submission answers and what it stores, the
// boards and runs it can be read back from, and every refusal: a clear 4xx in JSON, and nothing
// stored.
#include <gtest/gtest.h>
#include <httplib.h>

#include <future>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/app/Base64Url.h"
#include "support/ScriptedVerifier.h"
#include "support/ServerUnderTest.h"
#include "support/StoreBackends.h"

namespace {

using nlohmann::json;
using testsupport::Backend;
using testsupport::ScriptedVerifier;
using testsupport::ServerUnderTest;
using testsupport::SubmissionBody;
using testsupport::TestDatabase;

// Runs its tests once for each database. The server is not built in SetUp but on first use, so a
// test can still change the options at its start.
class ApiTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    db = std::make_unique<TestDatabase>(GetParam());
    // A skip in SetUp keeps the test body from running, so a machine without one of the databases
    // skips those tests and does not fail them.
    if (!db->Unavailable().empty()) GTEST_SKIP() << db->Unavailable();
    options.submitPerMinute = 0;  // rate limits have a test of their own
    options.readsPerSecond = 0;
  }
  // Builds the server on the first call and returns the same one afterwards. Nothing guards that
  // first call, so a test that posts from several threads must call this once on its own thread
  // beforehand.
  ServerUnderTest& Server() {
    if (!server) server = std::make_unique<ServerUnderTest>(options, verifier, *db);
    return *server;
  }
  // The result is empty when no HTTP answer came, so it has to be tested before its status or body
  // is read.
  httplib::Result Post(const std::string& body) { return Server().Client()->Post("/api/runs", body, "application/json"); }
  // Checks the status and parses the body whatever the status was, so refusals must be JSON too:
  // anything else makes parse throw and the test fail.
  json Get(const std::string& path, int expectStatus = 200) {
    auto result = Server().Client()->Get(path.c_str());
    EXPECT_TRUE(result) << path;
    if (!result) return {};
    EXPECT_EQ(result->status, expectStatus) << path << ": " << result->body;
    return json::parse(result->body);
  }

  // Members are destroyed in reverse order, so the server, declared last, goes before the
  // verifier, options and database it was built with. Keep it last.
  std::unique_ptr<TestDatabase> db;
  server::ServerOptions options;
  ScriptedVerifier verifier;
  std::unique_ptr<ServerUnderTest> server;
};

// The scripted verifier takes its result from the replay's text: "score=1234" plays back as 1234,
// with no real game run.
TEST_P(ApiTest, ASubmissionIsRankedWithTheScoreThePlayBackGot) {
  auto first = Post(SubmissionBody("player-one", "Lark 4821", "score=1234"));
  ASSERT_TRUE(first);
  ASSERT_EQ(first->status, 201) << first->body;
  const json reply = json::parse(first->body);
  EXPECT_EQ(reply["score"], 1234);
  EXPECT_EQ(reply["newBest"], true);
  // The first run in an empty database leads on all three boards.
  EXPECT_EQ(reply["ranks"], (json{{"all", 1}, {"week", 1}, {"day", 1}}));

  auto second = Post(SubmissionBody("player-two", "  Ünïcødé ", "score=2000"));
  ASSERT_EQ(second->status, 201) << second->body;
  // 2000 beats 1234, so the second player goes straight to first and moves the first player down
  // to rank 2, as the board below shows.
  EXPECT_EQ(json::parse(second->body)["ranks"]["all"], 1);

  const json board = Get("/api/boards/week?limit=10&around=player-one");
  EXPECT_EQ(board["board"], "week");
  // The week is named by its Monday: the runs are dated Wednesday 23 December 2026, and that week
  // began on the 21st.
  EXPECT_EQ(board["period"], "2026-12-21");
  ASSERT_EQ(board["top"].size(), 2u);
  EXPECT_EQ(board["top"][0]["name"], "Ünïcødé");  // trimmed
  EXPECT_EQ(board["top"][0]["score"], 2000);
  EXPECT_EQ(board["top"][1]["name"], "Lark 4821");
  EXPECT_EQ(board["top"][1]["rank"], 2);
  EXPECT_EQ(board["top"][1]["date"], "2026-12-23T04:26:40Z");
  ASSERT_EQ(board["around"].size(), 2u);
  EXPECT_EQ(board["around"][1]["player"], "player-one");

  // Each row's link gives the run's replay back, byte for byte.
  const json run = Get(board["top"][1]["run"].get<std::string>());
  // Decoded first, because the reply carries the replay as base64url, just as a submission does.
  EXPECT_EQ(engine::crypto::Base64UrlDecode(run["replay"].get<std::string>()), "score=1234");
  EXPECT_EQ(run["score"], 1234);
  EXPECT_EQ(run["name"], "Lark 4821");
  EXPECT_EQ(run["seed"], "99");  // as the play-back found it, in decimal text (64 bits)
}

TEST_P(ApiTest, ARefusedReplayIsStoredNowhere) {
  auto refused = Post(SubmissionBody("player-one", "Lark", "refuse=the score is not what the run reached"));
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 422);
  EXPECT_EQ(json::parse(refused->body)["error"], "the score is not what the run reached");
  EXPECT_TRUE(Get("/api/boards/all")["top"].empty());
  // Counts the runs in the database itself, so a run that was stored but kept off the boards would
  // be noticed as well.
  EXPECT_EQ(Server().Database().Audit().runs, 0);
  // The player was not kept either: any key may take the id.
  auto taken = Post(SubmissionBody("player-one", "Lark", "score=5", "another-key-entirely-0123456789"));
  EXPECT_EQ(taken->status, 201) << taken->body;
}

TEST_P(ApiTest, TheSameReplayTwiceIsRankedOnce) {
  ASSERT_EQ(Post(SubmissionBody("player-one", "Lark", "score=700"))->status, 201);
  auto again = Post(SubmissionBody("player-one", "Lark", "score=700"));
  EXPECT_EQ(again->status, 409);
  EXPECT_EQ(json::parse(again->body)["error"], "this run has been submitted already");
  // Another id and another key with the same replay bytes: the replay alone decides, so a copied
  // run cannot be entered under a second name.
  auto stolen = Post(SubmissionBody("player-two", "Thief", "score=700", "thief-key-0123456789abcdefghij"));
  EXPECT_EQ(stolen->status, 409);
  EXPECT_EQ(verifier.calls, 1);  // refused before any play-back
  EXPECT_EQ(Get("/api/boards/all")["top"].size(), 1u);
}

TEST_P(ApiTest, AnotherPlayersIdNeedsTheirKey) {
  ASSERT_EQ(Post(SubmissionBody("player-one", "Lark", "score=700"))->status, 201);
  // The score is higher than the owner's 700, so if this were accepted both the name and the score
  // on the board would change.
  auto impostor = Post(SubmissionBody("player-one", "Impostor", "score=900", "not-the-players-key-0123456789"));
  EXPECT_EQ(impostor->status, 403);
  const json board = Get("/api/boards/all");
  ASSERT_EQ(board["top"].size(), 1u);
  EXPECT_EQ(board["top"][0]["name"], "Lark");
  EXPECT_EQ(board["top"][0]["score"], 700);
}

TEST_P(ApiTest, MalformedSubmissionsAreRefusedWithAReason) {
  // A well-formed key, so that each body built by hand below is wrong in one thing and its error
  // can come from nothing else.
  const std::string key = "the-players-own-secret-key-0123456789";
  struct Case {
    const char* what;
    std::string body;
    int status;
    const char* error;
  };
  // Wrong form is answered with 400 and wrong size with 413. The two large replays hit different
  // limits because base64url grows them by a third: 2100 bytes become 2800 characters, which fit a
  // 4 KB body but break the replay's limit, while 3500 become 4667, too many for the body itself.
  // "seventeen letters" is 17 characters long, one past the limit.
  const std::vector<Case> cases = {
      {"not JSON", "{\"playerId\": ", 400, "the body is not a JSON object"},
      {"a JSON array", "[1, 2]", 400, "the body is not a JSON object"},
      {"no player id", json{{"playerKey", key}, {"name", "Lark"}, {"replay", "c2NvcmU9MQ"}}.dump(), 400, "playerId is 8 to 64 letters, digits, - or _"},
      {"a short id", SubmissionBody("abc", "Lark", "score=1"), 400, "playerId is 8 to 64 letters, digits, - or _"},
      {"an id with a quote", SubmissionBody("player'; --", "Lark", "score=1"), 400, "playerId is 8 to 64 letters, digits, - or _"},
      {"a short key", SubmissionBody("player-one", "Lark", "score=1", "short"), 400, "playerKey is 22 to 128 letters, digits, - or _"},
      {"no name", json{{"playerId", "player-one"}, {"playerKey", key}, {"replay", "c2NvcmU9MQ"}}.dump(), 400, "name is missing"},
      {"a name too long", SubmissionBody("player-one", "seventeen letters", "score=1"), 400, "a name has 1 to 16 characters"},
      {"a blank name", SubmissionBody("player-one", "   ", "score=1"), 400, "a name has 1 to 16 characters"},
      {"markup in a name", SubmissionBody("player-one", "<b>Lark</b>", "score=1"), 400, "a name holds only letters, digits, spaces and - _ ."},
      {"a replay as a number", json{{"playerId", "player-one"}, {"playerKey", key}, {"name", "Lark"}, {"replay", 5}}.dump(), 400, "replay is missing"},
      {"padded base64", json{{"playerId", "player-one"}, {"playerKey", key}, {"name", "Lark"}, {"replay", "c2NvcmU9MQ=="}}.dump(), 400,
       "replay is not base64url without padding"},
      {"standard base64", json{{"playerId", "player-one"}, {"playerKey", key}, {"name", "Lark"}, {"replay", "a+b/"}}.dump(), 400,
       "replay is not base64url without padding"},
      {"an empty replay", SubmissionBody("player-one", "Lark", ""), 413, "a replay has 1 to 2048 bytes"},
      {"a replay over 2 KB", SubmissionBody("player-one", "Lark", std::string(2100, 'x')), 413, "a replay has 1 to 2048 bytes"},
      {"a body over 4 KB", SubmissionBody("player-one", "Lark", std::string(3500, 'x')), 413, "the body is larger than 4 KB"},
  };
  for (const Case& c : cases) {
    auto result = Post(c.body);
    ASSERT_TRUE(result) << c.what;
    EXPECT_EQ(result->status, c.status) << c.what << ": " << result->body;
    // Parsing with exceptions off gives a discarded value for bad JSON, which is not an object.
    // The next check then fails with the name of the case, where a throw would end the test
    // without it.
    const json reply = json::parse(result->body, nullptr, false);
    ASSERT_TRUE(reply.is_object()) << c.what << ": " << result->body;
    EXPECT_EQ(reply["error"], c.error) << c.what;
  }
  // All of these are refused before a play-back, which is the costly step.
  EXPECT_EQ(verifier.calls, 0);
  EXPECT_EQ(Server().Database().Audit().runs, 0);
}

TEST_P(ApiTest, BadReadsAreRefusedWithAReason) {
  struct Case {
    const char* path;
    int status;
    const char* error;
  };
  // The limits 0 and 101 lie just outside the range on either side. The long row of nines does not
  // fit in 64 bits and must still read as "no such run", not as a server error. Run 42 is a
  // well-formed number, but the database is empty.
  for (const Case& c : std::vector<Case>{
           {"/api/boards/month", 404, "boards are all, week and day"},
           {"/api/boards/all?limit=0", 400, "limit is 1 to 100"},
           {"/api/boards/all?limit=101", 400, "limit is 1 to 100"},
           {"/api/boards/all?limit=ten", 400, "limit is 1 to 100"},
           {"/api/boards/all?around=x", 400, "around is a player id: 8 to 64 letters, digits, - or _"},
           {"/api/runs/0", 404, "no such run"},
           {"/api/runs/12abc", 404, "no such run"},
           {"/api/runs/99999999999999999999999", 404, "no such run"},
           {"/api/runs/42", 404, "no such run"},
           {"/api/nothing", 404, "no such request"},
       })
    EXPECT_EQ(Get(c.path, c.status)["error"], c.error) << c.path;
}

TEST_P(ApiTest, PastAFullQueueSubmissionsAreTurnedAwayWithRetryAfter) {
  // Both are set before the server is built. With one verifier and one waiting place, two held
  // submissions fill it.
  options.verifiers = 1;
  options.queue = 1;
  // Built here, on the test's thread: the posts below come from other threads, and two of them
  // could otherwise each try to create the server.
  Server();
  // One play-back under way, one waiting: the queue is full.
  auto running = std::async(std::launch::async, [&] { return Post(SubmissionBody("player-one", "Lark", "hold=10"))->status; });
  while (verifier.holding < 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Sent once the first run is known to be in the verifier, so this one has to wait in the queue.
  // The loop after it waits until the server counts it; a third post sent sooner might take the
  // place itself.
  auto waiting = std::async(std::launch::async, [&] { return Post(SubmissionBody("player-two", "Lark", "hold=20"))->status; });
  while (Get("/healthz")["waiting"] != 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  auto refused = Post(SubmissionBody("player-six", "Lark", "score=30"));
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 503);
  EXPECT_EQ(refused->get_header_value("Retry-After"), "1");
  EXPECT_NE(json::parse(refused->body)["error"].get<std::string>().find("busy"), std::string::npos);
  // The gate must open before the two results are asked for, since both posts are held until then
  // and get() would never return.
  verifier.OpenGate();
  EXPECT_EQ(running.get(), 201);
  EXPECT_EQ(waiting.get(), 201);
  // The two held runs are stored and the refused one left nothing.
  EXPECT_EQ(Server().Database().Audit().runs, 2);
}

TEST_P(ApiTest, StoppingFinishesThePlayBacksUnderWay) {
  // Made before the threads start, because both of them use it.
  Server();
  auto inFlight = std::async(std::launch::async, [&] { return Post(SubmissionBody("player-one", "Lark", "hold=10")); });
  while (verifier.holding < 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Stop runs on a thread of its own because it is expected to wait for the held play-back, and
  // this thread is the one that opens the gate.
  auto stopping = std::async(std::launch::async, [&] { server->Stop(); });
  // Gives Stop time to begin while the play-back is still held. Opening the gate at once could let
  // the run finish first, and the test would show nothing.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  verifier.OpenGate();
  stopping.get();
  // A 201 here means the client got its answer although the server was already stopping, and the
  // count below that the run was stored too.
  auto answer = inFlight.get();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 201);
  EXPECT_EQ(server->Database().Audit().runs, 1);
}

TEST_P(ApiTest, EachRequestIsLoggedOnOneLineWithoutTheBody) {
  // The key has a text that is easy to search for, so a log that repeated the body would give
  // itself away below.
  Post(SubmissionBody("player-one", "Lark", "score=5", "secret-key-that-must-not-show-0123"));
  Get("/api/boards/day?around=player-one");
  // A line is written once its answer has gone out: the client may be a moment ahead of it.
  std::string log = Server().Log();
  // Waits at most two seconds (200 times 10 ms) for two lines. If they never come the loop just
  // ends, and the checks below fail and print the log.
  for (int i = 0; i < 200 && std::count(log.begin(), log.end(), '\n') < 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    log = Server().Log();
  }
  EXPECT_NE(log.find("127.0.0.1 POST \"/api/runs\" 201 "), std::string::npos) << log;
  // The quote closes right after "day": the path is logged without its query, so the player id
  // asked about is not in it.
  EXPECT_NE(log.find("127.0.0.1 GET \"/api/boards/day\" 200 "), std::string::npos) << log;
  EXPECT_EQ(log.find("secret-key"), std::string::npos) << log;
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
}

TEST_P(ApiTest, HealthSaysTheServerAnswers) {
  const json health = Get("/healthz");
  EXPECT_EQ(health["status"], "ok");
  // The fixture changes nothing but the rate limits, so this is the capacity that the default
  // options give.
  EXPECT_EQ(health["capacity"], 256);
}

// BackendName supplies the ending of each test's name, so a failure tells which database it came
// from.
INSTANTIATE_TEST_SUITE_P(Databases, ApiTest, ::testing::Values(Backend::Sqlite, Backend::Postgres), testsupport::BackendName);

// A plain test and not one of ApiTest's, because that fixture turns the limits off. It runs on
// SQLite alone.
TEST(ApiRateLimit, AClientPastItsBurstIsToldWhenToComeBack) {
  TestDatabase db(Backend::Sqlite);
  ScriptedVerifier verifier;
  server::ServerOptions options;
  options.submitPerMinute = 6;  // one every 10 s
  // Two submissions may come at once. After that the rate counts: 60 s / 6 = one every 10 s.
  options.submitBurst = 2;
  ServerUnderTest server(options, verifier, db);
  auto client = server.Client();
  // The scores differ from post to post because a repeated replay would be refused with 409, which
  // would hide what the limiter does.
  EXPECT_EQ(client->Post("/api/runs", SubmissionBody("player-one", "Lark", "score=1"), "application/json")->status, 201);
  EXPECT_EQ(client->Post("/api/runs", SubmissionBody("player-one", "Lark", "score=2"), "application/json")->status, 201);
  auto refused = client->Post("/api/runs", SubmissionBody("player-one", "Lark", "score=3"), "application/json");
  EXPECT_EQ(refused->status, 429);
  // The full 10 seconds, since the test's clock has not moved since the burst was used up.
  EXPECT_EQ(refused->get_header_value("Retry-After"), "10");
  // Moves the clock on by 10,000 ms, exactly the wait that was named, which earns one more
  // submission.
  db.nowMs += 10'000;
  EXPECT_EQ(client->Post("/api/runs", SubmissionBody("player-one", "Lark", "score=4"), "application/json")->status, 201);
  // Four posts but three play-backs: the one over the limit never reached the verifier.
  EXPECT_EQ(verifier.calls, 3);
}

}  // namespace
