// snowlark-server as an operator runs it: --help, a wrong flag, a database it cannot open, a
// start on a free port, SIGTERM, and --audit.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <filesystem>
#include <fstream>

#include "support/ServerProcess.h"
#include "support/StoreBackends.h"

namespace {

using testsupport::RunServerProgram;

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
  EXPECT_EQ(RunServerProgram({"--db", db.Setting(), "--port", "0"}, &out, &err), 1);
  EXPECT_NE(err.find("snowlark-server: error:"), std::string::npos) << err;
  EXPECT_NE(err.find("not a database"), std::string::npos) << err;
  EXPECT_EQ(RunServerProgram({"--db", "postgresql://nobody@127.0.0.1:9/none", "--port", "0"}, &out, &err), 1);
  EXPECT_NE(err.find("cannot connect to PostgreSQL"), std::string::npos) << err;
}

TEST(ServerProgram, StartsOnAFreePortAnswersAndStopsCleanlyOnSigterm) {
  testsupport::TestDatabase db(testsupport::Backend::Sqlite);
  const std::string folder = std::filesystem::path(db.Setting()).parent_path().string();
  testsupport::ServerProcess server({"--db", db.Setting(), "--port", "0"}, folder);
  const int port = server.WaitForPort();
  ASSERT_GT(port, 0) << server.Stderr();
  httplib::Client client("127.0.0.1", port);
  auto health = client.Get("/healthz");
  ASSERT_TRUE(health);
  EXPECT_EQ(health->status, 200);
  EXPECT_EQ(server.Stop(SIGTERM), 0) << server.Stderr();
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
  const int port = holder.bind_to_any_port("127.0.0.1");
  std::string err;
  EXPECT_EQ(RunServerProgram({"--db", db.Setting(), "--port", std::to_string(port)}, nullptr, &err), 1);
  EXPECT_NE(err.find("cannot listen on 127.0.0.1:" + std::to_string(port)), std::string::npos) << err;
}

}  // namespace
