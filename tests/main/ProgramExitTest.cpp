// The program as a tester runs it: every failure is said on stderr and ends with a non-zero exit
// code; exit 0 means all that was asked for was done.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Outcome {
  int exitCode = -1;
  std::string err;
};

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ProgramExitTest : ::testing::Test {
  std::string dir;
  std::map<std::string, std::string> env;

  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "snowlark-program-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    env = {{"HOME", dir + "/home"}, {"PATH", "/usr/bin:/bin"}, {"SDL_AUDIODRIVER", "dummy"}};
    for (const char* keep : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "LIBGL_ALWAYS_SOFTWARE", "GALLIUM_DRIVER"})
      if (const char* value = std::getenv(keep)) env[keep] = value;
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the program (the built one unless another is given) in `dir` with `args` and only the
  // environment in `env`.
  Outcome Run(std::vector<std::string> args, const std::string& program = SNOWLARK_PROGRAM) const {
    const std::string errPath = dir + "/stderr.txt";
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envText;
    for (const auto& [name, value] : env) envText.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
      const int out = open("/dev/null", O_WRONLY);
      const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (out < 0 || err < 0 || chdir(dir.c_str()) != 0) _exit(125);
      dup2(out, 1);
      dup2(err, 2);
      execve(argv[0], argv.data(), envp.data());
      _exit(126);
    }
    Outcome outcome;
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
    outcome.err = ReadText(errPath);
    return outcome;
  }
};

TEST_F(ProgramExitTest, WhatWasAskedForAndNotDoneIsAnErrorWithANonZeroExit) {
  fs::create_directory(dir + "/a-folder");
  struct Case {
    std::vector<std::string> args;
    std::string said;
  };
  const Case cases[] = {
      {{"--headless", "--frames", "3", "--report", "/dev/full"}, "cannot write the report /dev/full"},
      {{"--headless", "--frames", "3", "--report", dir + "/a-folder"}, "cannot write the report " + dir + "/a-folder"},
      {{"--headless", "--frames", "3", "--screenshot", "1:shot.png"}, "headless runs draw nothing"},
      {{"--offscreen", "--frames", "3", "--screenshot", "10:late.png"}, "frame 10 was never reached"},
      {{"--offscreen", "--frames", "3", "--screenshot", "1:" + dir + "/no-folder/shot.png"}, "no-folder/shot.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const Outcome outcome = Run(c.args);
    EXPECT_EQ(outcome.exitCode, 1) << outcome.err;
    EXPECT_NE(outcome.err.find(c.said), std::string::npos) << outcome.err;
  }
}

TEST_F(ProgramExitTest, FlagsThatMakeNoSenseAreRefusedBeforeAnythingRuns) {
  const std::vector<std::vector<std::string>> refused = {
      {"--headless", "--fixed-dt", "1e-300"},
      {"--headless", "--fixed-dt", "nan"},
      {"--headless", "--safe-area", "0,0,inf,100"},
      {"--headless", "--safe-area", "0,0,751,1334"},
      {"--headless", "--autoplay", "--runs", "99999999999"},
      {"--offscreen", "--frames", "2", "--size", "20000x100"},  // no GPU here draws that
  };
  for (const auto& args : refused) {
    SCOPED_TRACE(args[1] + " " + args[2] + " " + args.back());
    const Outcome outcome = Run(args);
    EXPECT_EQ(outcome.exitCode, 2) << outcome.err;
    EXPECT_NE(outcome.err.find("snowlark: "), std::string::npos);
    EXPECT_EQ(outcome.err.find("running headless instead"), std::string::npos) << outcome.err;
  }
}

TEST_F(ProgramExitTest, TheReportGivesFrameIntervalsWherePicturesArePresented) {
  Outcome outcome = Run({"--headless", "--frames", "30", "--report", "headless.json"});
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  const auto headless = nlohmann::json::parse(ReadText(dir + "/headless.json"));
  EXPECT_TRUE(headless.at("frame_interval_ms_p50").is_null()) << "headless presents nothing";
  EXPECT_EQ(headless.at("frames"), 30);

  outcome = Run({"--offscreen", "--frames", "30", "--report", "offscreen.json"});
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  const auto offscreen = nlohmann::json::parse(ReadText(dir + "/offscreen.json"));
  if (offscreen.at("mode") != "offscreen") GTEST_SKIP() << "no offscreen drawing here: " << outcome.err;
  const double p50 = offscreen.at("frame_interval_ms_p50"), p95 = offscreen.at("frame_interval_ms_p95"),
               p99 = offscreen.at("frame_interval_ms_p99");
  EXPECT_GT(p50, 0);
  EXPECT_LE(p50, p95);
  EXPECT_LE(p95, p99);
  EXPECT_GE(offscreen.at("cpu_ms_per_frame").get<double>(), 0);
}

TEST_F(ProgramExitTest, TheDataFolderIgnoresARelativeXdgDataHomeAndStaysPrivateWithoutAHome) {
  env["XDG_DATA_HOME"] = "relative-data";
  Outcome outcome = Run({"--headless", "--frames", "2"});
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_TRUE(fs::is_directory(dir + "/home/.local/share/quillmoth/snowlark"));
  EXPECT_FALSE(fs::exists(dir + "/relative-data"));

  env.erase("HOME");
  env.erase("XDG_DATA_HOME");
  env["TMPDIR"] = dir + "/tmp";
  fs::create_directory(dir + "/tmp");
  outcome = Run({"--headless", "--frames", "2"});
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  const std::string mine = dir + "/tmp/snowlark-" + std::to_string(geteuid());
  EXPECT_TRUE(fs::is_directory(mine + "/quillmoth/snowlark"));
  EXPECT_EQ(fs::status(mine).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_NE(outcome.err.find("HOME is not set"), std::string::npos) << outcome.err;

  fs::permissions(mine, fs::perms::all);  // opened up to everyone: not ours alone any more
  outcome = Run({"--headless", "--frames", "2"});
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_NE(outcome.err.find("no folder for saved data"), std::string::npos) << outcome.err;
}

// The desktop backend is a module beside the program, loaded only for a window or offscreen
// drawing: without it, or with a file that is not it, those are refused with the file named and
// a non-zero exit, while a headless run needs none of it.
TEST_F(ProgramExitTest, AMissingOrForeignDesktopModuleIsNamedAndRefusedWhileHeadlessNeedsNone) {
  const std::string bin = dir + "/bin";
  fs::create_directory(bin);
  const std::string program = bin + "/snowlark";
  fs::copy_file(SNOWLARK_PROGRAM, program);
  env["SNOWLARK_ASSETS"] = (fs::path(SNOWLARK_PROGRAM).parent_path() / "assets").string();
  const std::string module = bin + "/libsnowlark_desktop.so";

  Outcome outcome = Run({"--headless", "--frames", "3"}, program);
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;

  struct Case {
    const char* name;
    std::function<void()> make;  // puts the module's file in place
    std::string said;
  };
  const Case cases[] = {
      {"missing", [] {}, "no such file"},
      {"not a shared object", [&] { std::ofstream(module) << "not a module\n"; }, "cannot load the desktop backend " + module},
      {"a folder", [&] { fs::create_directory(module); }, "not a regular file"},
      {"without entry points", [&] { fs::copy_file(SNOWLARK_TEST_MODULE_WITHOUT_ENTRY, module); }, "it has no snowlark_sdl_screen_backend_abi entry point"},
      {"another interface", [&] { fs::copy_file(SNOWLARK_TEST_MODULE_OTHER_INTERFACE, module); }, "built for interface -1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(module);
    c.make();
    // Offscreen drawing, and the demo a program started without a display plays offscreen.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--offscreen", "--frames", "3"}, std::vector<std::string>{"--frames", "3"}}) {
      SCOPED_TRACE(args[0]);
      outcome = Run(args, program);
      EXPECT_EQ(outcome.exitCode, 1) << outcome.err;
      EXPECT_NE(outcome.err.find("snowlark: error: cannot load the desktop backend " + module), std::string::npos) << outcome.err;
      EXPECT_NE(outcome.err.find(c.said), std::string::npos) << outcome.err;
      EXPECT_EQ(outcome.err.find("headless"), std::string::npos) << "nothing falls back to headless: " << outcome.err;
    }
  }
}

// The desktop module keeps the program's one heap counter and its marks around driver calls: what
// the GL driver allocates inside its calls during a run counts as the driver's, not as ours (a
// module with its own copy of the marks would count the driver's hundreds a frame as ours).
TEST_F(ProgramExitTest, OffscreenRunFramesTellTheDriversAllocationsFromOurs) {
  // A small frame, and just long enough for the bot to be running for a while.
  const Outcome outcome = Run({"--offscreen", "--autoplay", "--frames", "500", "--seed", "3", "--size", "90x160", "--report", "run.json"});
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  const auto report = nlohmann::json::parse(ReadText(dir + "/run.json"));
  if (report.at("mode") != "offscreen") GTEST_SKIP() << "no offscreen drawing here: " << outcome.err;
  ASSERT_GT(report.at("draw_calls_per_frame").get<double>(), 0) << "the bot never ran: " << outcome.err;
  const double ours = report.at("allocations_per_run_frame"), driver = report.at("driver_allocations_per_run_frame");
  EXPECT_GT(driver, 0);
  EXPECT_LT(ours, driver);
}

}  // namespace

// `--headless --replay FILE --verify`: 0 only when the replay comes to exactly what it records;
// a replay that claims anything else, or a file that is none, is said and refused.
TEST_F(ProgramExitTest, AReplayVerifiesOnlyWhenItComesToExactlyItsRecord) {
  Outcome outcome = Run({"--headless", "--autoplay", "--runs", "1", "--seed", "4", "--data-dir", dir + "/data"});
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  const std::string replay = dir + "/data/last.replay";
  ASSERT_TRUE(fs::exists(replay));
  outcome = Run({"--headless", "--replay", replay, "--verify"});
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  outcome = Run({"--headless", "--replay", replay});
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;

  // The same record claiming a tenth more, its checksum made right: it plays, but does not verify.
  std::string bytes = ReadText(replay);
  ASSERT_GT(bytes.size(), 20u);
  const unsigned char firstScoreByte = static_cast<unsigned char>(bytes[15]);
  ASSERT_NE(firstScoreByte & 0x7F, 0x7F) << "the score's first byte can take one more";
  bytes[15] = static_cast<char>(firstScoreByte + 1);
  uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i + 4 < bytes.size(); ++i) {
    crc ^= static_cast<unsigned char>(bytes[i]);
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  crc ^= 0xFFFFFFFFu;
  for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + static_cast<std::size_t>(i)] = static_cast<char>((crc >> (8 * i)) & 0xFF);
  std::ofstream(dir + "/claims-more.replay", std::ios::binary) << bytes;
  outcome = Run({"--headless", "--replay", dir + "/claims-more.replay", "--verify"});
  EXPECT_EQ(outcome.exitCode, 1) << outcome.err;
  EXPECT_NE(outcome.err.find("does not verify (score-differs)"), std::string::npos) << outcome.err;

  std::ofstream(dir + "/cut.replay", std::ios::binary) << bytes.substr(0, 12);
  outcome = Run({"--headless", "--replay", dir + "/cut.replay", "--verify"});
  EXPECT_EQ(outcome.exitCode, 2) << outcome.err;
  EXPECT_NE(outcome.err.find("(truncated)"), std::string::npos) << outcome.err;
  outcome = Run({"--headless", "--replay", dir + "/no-such.replay", "--verify"});
  EXPECT_EQ(outcome.exitCode, 2) << outcome.err;
  EXPECT_NE(outcome.err.find("no-such.replay"), std::string::npos) << outcome.err;
  outcome = Run({"--replay", replay, "--verify"});
  EXPECT_EQ(outcome.exitCode, 2) << "--verify plays headless only: " << outcome.err;
}
