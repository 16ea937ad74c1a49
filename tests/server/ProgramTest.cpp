// snowlark-server as an operator runs it: --help, a wrong flag, a database it cannot open, a
// start on a free port, SIGTERM, --audit, and two servers sharing one PostgreSQL.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/BotReplays.h"
#include "support/ServerProcess.h"
#include "support/ServerUnderTest.h"
#include "support/StoreBackends.h"

namespace {

using testsupport::RunServerProgram;

// Starts the server program itself and judges it from outside, by exit code, printed text and HTTP
// answers. Runs that end on their own go through RunServerProgram, while servers that stay up are
// held by a ServerProcess, asked for their port and stopped with SIGTERM. The expected exit codes
// are 0 for success, 2 for a wrong flag and 1 for a database or address that cannot be used. After
// a server has stopped, an --audit run examines the database it left.
TEST(ServerProgram, HelpAndAWrongFlag) {
  std::string out, err;
  EXPECT_EQ(RunServerProgram({"--help"}, &out, &err), 0);
  EXPECT_NE(out.find("usage: snowlark-server"), std::string::npos) << out;
  EXPECT_NE(out.find("--db FILE|URL"), std::string::npos) << out;
  EXPECT_EQ(RunServerProgram({"--port", "http"}, &out, &err), 2);
  EXPECT_NE(err.find("--port needs a port, 0 to 65535, not \"http\""), std::string::npos) << err;
  EXPECT_NE(err.find("usage: snowlark-server"), std::string::npos) << err;
}

TEST(ServerProgram, ADatabaseItCannotOpenIsNamedAndExitsOne) {
  testsupport::TestDatabase db(testsupport::Backend::Sqlite);
  { std::ofstream(db.Setting()) << "a text file where the database should be, long enough to have a header\n"; }
  std::string out, err;
  // The stream above was a temporary, closed at the end of its statement, so the text is in the
  // file before the program opens it.
  EXPECT_EQ(RunServerProgram({"--db", db.Setting(), "--port", "0"}, &out, &err), 1);
  EXPECT_NE(err.find("snowlark-server: error:"), std::string::npos) << err;
  EXPECT_NE(err.find("not a database"), std::string::npos) << err;
  // Counts on nothing listening on port 9 of this machine.
  EXPECT_EQ(RunServerProgram({"--db", "postgresql://nobody@127.0.0.1:9/none", "--port", "0"}, &out, &err), 1);
  EXPECT_NE(err.find("cannot connect to PostgreSQL"), std::string::npos) << err;
}

TEST(ServerProgram, StartsOnAFreePortAnswersAndStopsCleanlyOnSigterm) {
  testsupport::TestDatabase db(testsupport::Backend::Sqlite);
  const std::string folder = std::filesystem::path(db.Setting()).parent_path().string();
  testsupport::ServerProcess server({"--db", db.Setting(), "--port", "0"}, folder);
  // Port 0 lets the system choose a free port, so the real number has to be learned from the
  // running server before a client can be made.
  const int port = server.WaitForPort();
  ASSERT_GT(port, 0) << server.Stderr();
  httplib::Client client("127.0.0.1", port);
  auto health = client.Get("/healthz");
  ASSERT_TRUE(health);
  EXPECT_EQ(health->status, 200);
  EXPECT_EQ(server.Stop(SIGTERM), 0) << server.Stderr();
  // Read only after Stop, when the program has ended and its last lines have been written.
  const std::string err = server.Stderr();
  EXPECT_NE(err.find("sqlite " + db.Setting() + ", schema 1"), std::string::npos) << err;
  EXPECT_NE(err.find("GET \"/healthz\" 200"), std::string::npos) << err;
  EXPECT_NE(err.find("SIGTERM: finishing the requests under way"), std::string::npos) << err;
  EXPECT_NE(err.find("snowlark-server: stopped"), std::string::npos) << err;

  std::string out;
  EXPECT_EQ(RunServerProgram({"--db", db.Setting(), "--audit"}, &out, nullptr), 0);
  EXPECT_NE(out.find("\"sound\": true"), std::string::npos) << out;
}

TEST(ServerProgram, AnAddressInUseIsNamed) {
  testsupport::TestDatabase db(testsupport::Backend::Sqlite);
  httplib::Server holder;
  // The holder never serves a request; binding is enough to make the port taken, and it keeps the
  // port until the test ends.
  const int port = holder.bind_to_any_port("127.0.0.1");
  std::string err;
  EXPECT_EQ(RunServerProgram({"--db", db.Setting(), "--port", std::to_string(port)}, nullptr, &err), 1);
  EXPECT_NE(err.find("cannot listen on 127.0.0.1:" + std::to_string(port)), std::string::npos) << err;
}

}  // namespace

namespace {

using testsupport::RunServerProgram;

// Several stateless servers share one PostgreSQL: two start at once on a new database (one
// migrates, the other waits for it), take runs in turn for the same players, and show the same
// boards. (Many writers at once on one database are the store tests' and the load test's.)
TEST(ServerPrograms, TwoServersShareOnePostgresDatabase) {
  testsupport::TestDatabase db(testsupport::Backend::Postgres);
  if (!db.Unavailable().empty()) GTEST_SKIP() << db.Unavailable();
  std::vector<std::string> replays;
  for (uint64_t seed : {21, 22, 23, 24, 25, 26}) replays.push_back(testsupport::BotReplay(seed));
  char pattern[] = "/tmp/snowlark-two-XXXXXX";
  ASSERT_TRUE(mkdtemp(pattern));
  // mkdtemp writes the real name over the X's in place, so pattern must be a writable array and is
  // copied only after the call.
  const std::string folder = pattern;
  std::filesystem::create_directories(folder + "/a");
  std::filesystem::create_directories(folder + "/b");
  const std::vector<std::string> flags = {"--db", db.Setting(), "--port", "0", "--submit-rate", "0", "--verifiers", "2"};
  testsupport::ServerProcess a(flags, folder + "/a");
  testsupport::ServerProcess b(flags, folder + "/b");
  // Both servers are made before either port is awaited. Waiting for the first one sooner would
  // let it finish migrating alone, and the two would no longer meet on a new database.
  const int portA = a.WaitForPort(), portB = b.WaitForPort();
  ASSERT_GT(portA, 0) << a.Stderr();
  ASSERT_GT(portB, 0) << b.Stderr();
  // In turn, one server then the other, the same players on both.
  int stored = 0;
  for (std::size_t i = 0; i < replays.size(); ++i) {
    // i % 2 picks the server and i % 3 the player, so each player goes through both: runs 0 and 3
    // belong to player 0, the first sent to a and the second to b.
    httplib::Client client("127.0.0.1", i % 2 ? portB : portA);
    client.set_read_timeout(30, 0);
    auto result = client.Post("/api/runs", testsupport::SubmissionBody("shared-player-" + std::to_string(i % 3), "Lark", replays[i]),
                              "application/json");
    if (result && result->status == 201) ++stored;
  }
  EXPECT_EQ(stored, 6);
  httplib::Client clientA("127.0.0.1", portA), clientB("127.0.0.1", portB);
  const auto boardA = clientA.Get("/api/boards/all"), boardB = clientB.Get("/api/boards/all");
  ASSERT_TRUE(boardA && boardB);
  EXPECT_EQ(boardA->body, boardB->body);
  // Six runs by three players leave three rows, one for each player's best; the audit below still
  // counts all six runs.
  EXPECT_EQ(nlohmann::json::parse(boardA->body)["top"].size(), 3u);
  EXPECT_EQ(a.Stop(SIGTERM), 0);
  EXPECT_EQ(b.Stop(SIGTERM), 0);
  std::string out;
  EXPECT_EQ(RunServerProgram({"--db", db.Setting(), "--audit"}, &out, nullptr), 0) << out;
  EXPECT_NE(out.find("\"runs\": 6"), std::string::npos) << out;
  std::filesystem::remove_all(folder);
}

}  // namespace
