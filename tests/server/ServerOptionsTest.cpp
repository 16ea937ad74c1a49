// snowlark-server's flags: each understood, each wrong one named.
#include <gtest/gtest.h>

#include "server/ServerOptions.h"

namespace {

// Hands argument lists to ParseServerOptions and checks the options and the single error string
// that come back, which is empty when every flag was understood. Nothing is opened or started, so
// the database, host and folder named here need not exist.
TEST(ServerOptions, ReadsEveryFlag) {
  const auto parse = server::ParseServerOptions({"--db", "postgresql://u@h:5432/d", "--host", "0.0.0.0", "--port", "0", "--www", "site",
                                                 "--verifiers", "8", "--queue", "100", "--submit-rate", "0", "--max-steps", "5000",
                                                 "--max-seconds", "0.5", "--trust-proxy"});
  // Stops at a refused flag, since the values below would then prove little.
  ASSERT_EQ(parse.error, "");
  EXPECT_EQ(parse.options.db, "postgresql://u@h:5432/d");
  EXPECT_EQ(parse.options.host, "0.0.0.0");
  EXPECT_EQ(parse.options.port, 0);
  EXPECT_EQ(parse.options.www, "site");
  EXPECT_EQ(parse.options.verifiers, 8);
  EXPECT_EQ(parse.options.queue, 100u);
  EXPECT_EQ(parse.options.submitPerMinute, 0);
  EXPECT_EQ(parse.options.maxSteps, 5000);
  EXPECT_DOUBLE_EQ(parse.options.maxSeconds, 0.5);
  EXPECT_TRUE(parse.options.trustProxy);
}

TEST(ServerOptions, NamesWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  // A flag with no value gets the bare message, while a bad or empty value is quoted after it. The
  // nan case matters because NaN is neither below a minimum nor above a maximum, so a check for
  // those two alone would accept it.
  for (const Case& c : std::vector<Case>{
           {{"--prot", "80"}, "unknown flag --prot"},
           {{"--port"}, "--port needs a port, 0 to 65535"},
           {{"--port", "70000"}, "--port needs a port, 0 to 65535, not \"70000\""},
           {{"--port", "80x"}, "--port needs a port, 0 to 65535, not \"80x\""},
           {{"--queue", "0"}, "--queue needs a count, 1 to 1000000, not \"0\""},
           {{"--max-seconds", "nan"}, "--max-seconds needs seconds, 0.001 to 3600, not \"nan\""},
           {{"--db", ""}, "--db needs a file or a postgresql:// URL, not \"\""},
       }) {
    EXPECT_EQ(server::ParseServerOptions(c.args).error, c.error);
  }
}

}  // namespace
