// The program as a tester runs it: every failure is said on stderr and ends with a non-zero exit
// code; exit 0 means all that was asked for was done.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <cstdio>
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
  void TearDown() override {
    for (auto it = mounts.rbegin(); it != mounts.rend(); ++it) umount2(it->c_str(), MNT_DETACH);
    fs::remove_all(dir);
  }

  std::vector<std::string> mounts;
  // A small file system of its own at `dir`/`name` (root only); empty, with the reason, when
  // none can be made here.
  std::string MountTmpfs(const std::string& name, const std::string& options, std::string* why) {
    const std::string target = dir + "/" + name;
    fs::create_directory(target);
    if (mount("tmpfs", target.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      *why = std::string("cannot mount a tmpfs here (") + std::strerror(errno) + "); run the tests as root to check this";
      return {};
    }
    mounts.push_back(target);
    return target;
  }

  // Runs the program (the built one unless another is given) in `dir` with `args` and only the
  // environment in `env`. `beforeExec` runs in the child first (as the launcher would).
  Outcome Run(std::vector<std::string> args, const std::string& program = SNOWLARK_PROGRAM, const std::function<void()>& beforeExec = {},
              const std::string& stdoutPath = "/dev/null") const {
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
      const int out = open(stdoutPath.c_str(), O_WRONLY);
      const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (out < 0 || err < 0 || chdir(dir.c_str()) != 0) _exit(125);
      dup2(out, 1);
      dup2(err, 2);
      if (beforeExec) beforeExec();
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
      {"--headless", "--frames", "5", "--runs", "3"},            // runs nobody would play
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
  EXPECT_LE(p99, offscreen.at("frame_interval_ms_max").get<double>());
  // The work of the frames after the first: its tail, up to the longest.
  const double cpu = offscreen.at("cpu_ms_per_frame"), cpu95 = offscreen.at("cpu_ms_p95"), cpu99 = offscreen.at("cpu_ms_p99"),
               cpuMax = offscreen.at("cpu_ms_max");
  EXPECT_GT(cpu, 0);
  EXPECT_LE(cpu95, cpu99);
  EXPECT_LE(cpu99, cpuMax);
  EXPECT_GE(headless.at("cpu_ms_max").get<double>(), headless.at("cpu_ms_p99").get<double>());
  EXPECT_TRUE(headless.at("frame_interval_ms_max").is_null());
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

// A relative HOME would put the player's data wherever the program was started from: it counts
// as no home, as a relative XDG_DATA_HOME counts as none.
TEST_F(ProgramExitTest, ARelativeHomeCountsAsNone) {
  env["HOME"] = "relative-home";
  env["TMPDIR"] = dir + "/tmp";
  fs::create_directory(dir + "/tmp");
  const Outcome outcome = Run({"--headless", "--frames", "2"});
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_TRUE(fs::is_directory(dir + "/tmp/snowlark-" + std::to_string(geteuid()) + "/quillmoth/snowlark"));
  EXPECT_FALSE(fs::exists(dir + "/relative-home"));
  EXPECT_NE(outcome.err.find("HOME is not an absolute path"), std::string::npos) << outcome.err;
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
      // Bound when loaded, not when the function is first called in the middle of a frame.
      {"a function nobody provides", [&] { fs::copy_file(SNOWLARK_TEST_MODULE_UNBOUND_SYMBOL, module); }, "snowlark_test_function_nobody_provides"},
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


// Every way a best can fail to be saved: the player is told (the game plays on and finishes its
// run), the exit status is 1, stderr says it in a player's words and the report's "failures"
// names it. The disks are small file systems made for the test, which needs root; the other
// user's folder is checked as the user nobody when the tests run as root.
TEST_F(ProgramExitTest, EachWayABestCannotBeSavedIsAnErrorTheReportNames) {
  const bool root = geteuid() == 0;
  fs::permissions(dir, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);  // reachable by nobody
  fs::create_directory(dir + "/out");
  fs::permissions(dir + "/out", fs::perms::all);
  struct Case {
    const char* name;
    // Makes the data folder; empty (with the reason in `why`) when it cannot be made here.
    std::function<std::string(std::string* why)> prepare;
    std::string said;
    bool asAnotherUser = false;
  };
  const Case cases[] = {
      {"a full disk",
       [&](std::string* why) {
         const std::string disk = MountTmpfs("full", "size=64k", why);
         if (disk.empty()) return disk;
         fs::create_directory(disk + "/data");
         std::ofstream filler(disk + "/filler", std::ios::binary);
         const std::string block(4096, 'x');
         for (int i = 0; i < 64 && filler; ++i) filler.write(block.data(), block.size());
         return disk + "/data";
       },
       "Your best could not be saved: the disk is full"},
      {"no room for another file",
       [&](std::string* why) {
         const std::string disk = MountTmpfs("inodes", "size=1m,nr_inodes=8", why);
         if (disk.empty()) return disk;
         fs::create_directory(disk + "/data");
         for (int i = 0; i < 16; ++i) std::ofstream(disk + "/f" + std::to_string(i));
         return disk + "/data";
       },
       "Your best could not be saved: the disk has no room for another file"},
      {"a read-only disk",
       [&](std::string* why) {
         const std::string disk = MountTmpfs("readonly", "size=1m", why);
         if (disk.empty()) return disk;
         fs::create_directory(disk + "/data");
         if (mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
           *why = std::string("cannot make the tmpfs read-only: ") + std::strerror(errno);
           return std::string();
         }
         return disk + "/data";
       },
       "Your best could not be saved: the disk is read-only"},
      {"a folder of another user",
       [&](std::string*) {
         const std::string data = dir + "/theirs";
         fs::create_directory(data);
         // Root's folder when the program runs as nobody; else one this user may not write.
         fs::permissions(data, root ? fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                                          fs::perms::others_exec
                                    : fs::perms::owner_read | fs::perms::owner_exec);
         return data;
       },
       "Your best could not be saved: the game may not write to its data folder", root},
  };
  int checked = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    const std::string data = c.prepare(&why);
    if (data.empty()) {
      std::printf("[ SKIPPED  ] %s: %s\n", c.name, why.c_str());
      continue;
    }
    const std::string report = dir + "/out/" + std::to_string(checked) + ".json";
    const std::function<void()> asNobody = [] {
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(124);
    };
    const Outcome outcome = Run({"--headless", "--autoplay", "--runs", "1", "--seed", "3", "--data-dir", data, "--report", report},
                                SNOWLARK_PROGRAM, c.asAnotherUser ? asNobody : std::function<void()>());
    EXPECT_EQ(outcome.exitCode, 1) << outcome.err;
    EXPECT_NE(outcome.err.find("snowlark: error: " + c.said), std::string::npos) << outcome.err;
    const auto json = nlohmann::json::parse(ReadText(report));
    EXPECT_EQ(json.at("runs").size(), 1u) << "the game plays on";
    const auto& failures = json.at("failures");
    EXPECT_TRUE(std::any_of(failures.begin(), failures.end(), [&](const auto& f) { return f.template get<std::string>().find(c.said) == 0; }))
        << failures.dump();
    ++checked;
  }
  // A full standard output is a failure too: the summary the caller asked for is lost.
  const Outcome full = Run({"--headless", "--frames", "3"}, SNOWLARK_PROGRAM, {}, "/dev/full");
  EXPECT_EQ(full.exitCode, 1) << full.err;
  EXPECT_NE(full.err.find("snowlark: error: cannot write the summary to the standard output"), std::string::npos) << full.err;
  if (checked < 4) std::printf("[   NOTE   ] %d of 4 kinds of full or closed disk were checked here\n", checked);
}

// peak_rss_mb is the program's own high-water mark, not its launcher's: here the launcher (the
// forked child before it runs the program) holds 300 MB.
TEST_F(ProgramExitTest, ThePeakMemoryIsTheProgramsOwnNotItsLaunchers) {
  const std::function<void()> holdMemory = [] {
    // Mapped and made resident at once, so nothing can optimise it away.
    if (mmap(nullptr, std::size_t{300} << 20, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0) == MAP_FAILED) _exit(123);
  };
  const Outcome outcome = Run({"--headless", "--autoplay", "--runs", "1", "--seed", "3", "--report", "peak.json"}, SNOWLARK_PROGRAM, holdMemory);
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  const auto json = nlohmann::json::parse(ReadText(dir + "/peak.json"));
  const double peak = json.at("peak_rss_mb");
  EXPECT_GT(peak, 1.0);
  // Under the sanitizers the program's own peak is about 110 MB; the launcher's would read over 300.
  EXPECT_LT(peak, 250.0) << "the launcher's 300 MB were counted";
}

// A small --fixed-dt plays many more frames for the same game time: the stuck-bot guard counts
// game time, so such a run still finishes.
TEST_F(ProgramExitTest, ASmallFixedStepStillFinishesItsRuns) {
  const Outcome outcome = Run({"--headless", "--autoplay", "--runs", "1", "--seed", "3", "--fixed-dt", "0.001", "--report", "small.json"});
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  const auto json = nlohmann::json::parse(ReadText(dir + "/small.json"));
  EXPECT_EQ(json.at("runs").size(), 1u);
  EXPECT_GT(json.at("frames").get<int64_t>(), 36000) << "the run should take more frames than ten minutes at 60 a second";
}

// With ads filling quickly or slowly, a seed plays the same session every time: the stand-ins'
// events fall in the same frames, so the runs, the frames and the adverts shown are the same.
TEST_F(ProgramExitTest, TheSameSeedPlaysTheSameSessionWithTheAdsFillingOrSlow) {
  for (const char* ads : {"fill", "slow"}) {
    SCOPED_TRACE(ads);
    std::vector<nlohmann::json> reports;
    for (int i = 0; i < 3; ++i) {
      const std::string data = dir + "/" + ads + std::to_string(i);
      const Outcome outcome = Run({"--headless", "--autoplay", "--runs", "6", "--seed", "7", "--ads", ads, "--data-dir", data, "--report", data + ".json"});
      ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
      reports.push_back(nlohmann::json::parse(ReadText(data + ".json")));
    }
    ASSERT_GT(reports[0].at("interstitials_shown").get<int>(), 0) << "no advert came up: nothing was put to the test";
    for (int i = 1; i < 3; ++i) {
      EXPECT_EQ(reports[i].at("runs"), reports[0].at("runs"));
      EXPECT_EQ(reports[i].at("frames"), reports[0].at("frames"));
      EXPECT_EQ(reports[i].at("interstitials_shown"), reports[0].at("interstitials_shown"));
      EXPECT_EQ(reports[i].at("ads_loads_issued"), reports[0].at("ads_loads_issued"));
    }
  }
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
