// Two copies of the game on one data folder, as real processes: a copy tidying at its start
// never breaks the other's save, and two copies that each beat the stored best leave the higher
// one in the file (and on the leaderboard stand-in), whichever saved last.
//
// CI plays a few rounds (three under the sanitizers); scripts/two-copies.sh plays many
// (SNOWLARK_TWO_COPIES_ROUNDS and SNOWLARK_TWO_COPIES_SAVES set the numbers).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/services/SaveFileFormat.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

long FromEnvironment(const char* name, long otherwise) {
  const char* value = std::getenv(name);
  return value && *value ? std::strtol(value, nullptr, 10) : otherwise;
}

// A process started with its output in files `out` and `err`.
pid_t Start(std::vector<std::string> args, const std::string& out, const std::string& err) {
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&files);
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

struct TwoCopiesTest : ::testing::Test {
  std::string dir;
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "snowlark-two-copies-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }
};

TEST_F(TwoCopiesTest, OneCopyTidyingInALoopNeverBreaksTheSavesOfAnother) {
  const long saves = FromEnvironment("SNOWLARK_TWO_COPIES_SAVES", 2000);
  const std::string data = dir + "/data";
  fs::create_directory(data);
  const pid_t tidy = Start({SNOWLARK_SAVE_LOOP, "tidy", data}, dir + "/tidy.out", dir + "/tidy.err");
  ASSERT_GT(tidy, 0);
  const pid_t saver = Start({SNOWLARK_SAVE_LOOP, "saves", std::to_string(saves), data}, dir + "/saves.out", dir + "/saves.err");
  ASSERT_GT(saver, 0);
  const int saved = Wait(saver);
  kill(tidy, SIGTERM);
  EXPECT_EQ(Wait(tidy), 0) << ReadText(dir + "/tidy.err");
  EXPECT_EQ(saved, 0) << ReadText(dir + "/saves.err");
  EXPECT_EQ(ReadText(dir + "/saves.err"), "");
  EXPECT_GT(std::strtol(ReadText(dir + "/tidy.out").c_str(), nullptr, 10), 0) << "the tidy never ran";
  const auto stored = snowlark::SaveFileFormat::Read(ReadText(data + "/savedata.json"), true);
  EXPECT_EQ(stored.highScore, saves);
}

// Rounds the suite plays: fewer where the sanitizers make each program several times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr long DEFAULT_ROUNDS = 3;
#else
constexpr long DEFAULT_ROUNDS = 8;
#endif

TEST_F(TwoCopiesTest, TwoProgramsBeatingTheStoredBestLeaveTheHigherInTheFile) {
  const long rounds = FromEnvironment("SNOWLARK_TWO_COPIES_ROUNDS", DEFAULT_ROUNDS);
  for (long round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::string data = dir + "/data-" + std::to_string(round);
    fs::create_directory(data);
    pid_t copies[2];
    for (int c = 0; c < 2; ++c) {
      const std::string name = dir + "/" + std::to_string(round) + "-" + std::to_string(c);
      copies[c] = Start({SNOWLARK_PROGRAM, "--headless", "--autoplay", "--runs", "12", "--seed", std::to_string(round * 2 + c + 1),
                         "--data-dir", data, "--report", name + ".json"},
                        name + ".out", name + ".err");
      ASSERT_GT(copies[c], 0);
    }
    int32_t best = 0;
    for (int c = 0; c < 2; ++c) {
      const std::string name = dir + "/" + std::to_string(round) + "-" + std::to_string(c);
      ASSERT_EQ(Wait(copies[c]), 0) << ReadText(name + ".err");
      const auto report = nlohmann::json::parse(ReadText(name + ".json"));
      for (const auto& run : report.at("runs")) best = std::max(best, run.get<int32_t>());
      EXPECT_GE(report.at("best").get<int32_t>(), report.at("runs").back().get<int32_t>());
    }
    ASSERT_GT(best, 0);
    EXPECT_EQ(snowlark::SaveFileFormat::Read(ReadText(data + "/savedata.json"), true).highScore, best);
    const auto leaderboard = nlohmann::json::parse(ReadText(data + "/leaderboard.json"));
    ASSERT_EQ(leaderboard.at("best").size(), 1u);
    EXPECT_EQ(leaderboard.at("best").begin()->get<int32_t>(), best);
  }
}

}  // namespace
