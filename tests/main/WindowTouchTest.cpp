// The real program in a real window on a private X display (Xvfb, on a display number it picks
// itself), played with real X input events as a person plays it: the mouse goes to a button,
// presses, stays down for a moment of real frames, and lets go. Through the title, the run and
// its pause menu, the results, the full-screen advert after the second one, the advert a tapped
// rectangle opens, the rating prompt after the third, and the quit dialog, whose "yes" ends the
// program with exit code 0. Where a button is comes from the program's own --targets file.
//
// It needs Xvfb and xdotool (scripts/install-deps.sh installs both); without them it is skipped.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using nlohmann::json;

namespace {

bool OnPath(const std::string& tool) {
  for (const char* dir : {"/usr/bin", "/bin", "/usr/local/bin"})
    if (access((std::string(dir) + "/" + tool).c_str(), X_OK) == 0) return true;
  return false;
}

// A child process, ended (by its own id) when this goes, if it has not ended by itself.
class Child {
 public:
  Child() = default;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() { Stop(); }

  // Starts `args` with exactly `env`, its output to `log`; `keepFd` stays open in the child.
  bool Start(std::vector<std::string> args, const std::vector<std::string>& env, const std::string& log, int keepFd = -1) {
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envCopy = env;
    for (std::string& e : envCopy) envp.push_back(e.data());
    envp.push_back(nullptr);
    _pid = fork();
    if (_pid == 0) {
      FILE* out = std::fopen(log.c_str(), "w");
      if (!out) _exit(125);
      dup2(fileno(out), 1);
      dup2(fileno(out), 2);
      for (int fd = 3; fd < 256; ++fd)
        if (fd != keepFd) close(fd);
      execve(argv[0], argv.data(), envp.data());
      _exit(126);
    }
    return _pid > 0;
  }
  // Its exit code once it has ended within `seconds`; -1 when it has not (or died of a signal).
  int Wait(double seconds) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (_pid > 0) {
      int status = 0;
      const pid_t done = waitpid(_pid, &status, WNOHANG);
      if (done == _pid) {
        _pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      if (Clock::now() > until) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }
  void Stop() {
    if (_pid <= 0) return;
    kill(_pid, SIGTERM);
    if (Wait(3) == -1 && _pid > 0) {
      kill(_pid, SIGKILL);
      waitpid(_pid, nullptr, 0);
    }
    _pid = -1;
  }
  bool Running() const { return _pid > 0; }

 private:
  pid_t _pid = -1;
};

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class WindowTouchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool (scripts/install-deps.sh installs them)";
    std::string pattern = (fs::temp_directory_path() / "snowlark-window-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    _dir = pattern;
    fs::create_directories(_dir + "/home");
    fs::create_directories(_dir + "/data");
    ASSERT_NO_FATAL_FAILURE(StartDisplay());
  }
  void TearDown() override {
    _program.Stop();
    _display.Stop();
    if (!_dir.empty()) fs::remove_all(_dir);
  }

  // Xvfb on a free display of its own choosing, which it tells through a pipe.
  void StartDisplay() {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const bool started = _display.Start({"/usr/bin/Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0", "540x960x24", "-nolisten", "tcp",
                                         "-noreset"},
                                        {"PATH=/usr/bin:/bin"}, _dir + "/xvfb.log", pipeFds[1]);
    close(pipeFds[1]);
    ASSERT_TRUE(started);
    std::string number;
    pollfd wait{pipeFds[0], POLLIN, 0};
    char c = 0;
    while (poll(&wait, 1, 10000) > 0 && read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
    close(pipeFds[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start: " << ReadText(_dir + "/xvfb.log");
    _displayName = ":" + number;
  }

  std::vector<std::string> Environment() const {
    std::vector<std::string> env = {"DISPLAY=" + _displayName, "HOME=" + _dir + "/home", "PATH=/usr/bin:/bin", "SDL_AUDIODRIVER=dummy"};
    for (const char* keep : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "LIBGL_ALWAYS_SOFTWARE", "GALLIUM_DRIVER"})
      if (const char* value = std::getenv(keep)) env.push_back(std::string(keep) + "=" + value);
    return env;
  }

  // xdotool, run to its end; its output.
  std::string X(std::vector<std::string> args) {
    args.insert(args.begin(), "/usr/bin/xdotool");
    Child tool;
    const std::string log = _dir + "/xdotool.log";
    EXPECT_TRUE(tool.Start(args, Environment(), log));
    EXPECT_EQ(tool.Wait(10), 0) << ReadText(log);
    return ReadText(log);
  }

  json Targets() {
    const std::string text = ReadText(_dir + "/targets.json");
    json j = json::parse(text, nullptr, false);
    return j.is_discarded() ? json::object() : j;
  }
  // Polls the program's account of its screen until `accept` holds; a fatal failure after
  // `seconds`, or when the program has ended.
  void WaitFor(const std::function<bool(const json&)>& accept, const std::string& what, double seconds, json* seen = nullptr) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    json last;
    while (Clock::now() < until) {
      last = Targets();
      if (!last.empty() && accept(last)) {
        if (seen) *seen = last;
        return;
      }
      if (!_program.Running()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    FAIL() << "waited for " << what << "; the program said " << last.dump() << "\n" << ReadText(_dir + "/program.log");
  }
  static std::function<bool(const json&)> Moment(const std::string& moment) {
    return [moment](const json& t) { return t.value("moment", "") == moment && t.value("window", "") == ""; };
  }
  static std::function<bool(const json&)> Window(const std::string& window) {
    return [window](const json& t) { return t.value("window", "") == window; };
  }

  // A person's click: to the button's middle, press, `holdMs` of real time (several frames of
  // the program's), release. The button must be there and at rest (no show animation) first:
  // the file is written only when something moved, so two equal reads in a row prove nothing on
  // a busy machine whose frames come slower than the reads. At rest is unchanged for a while.
  void Tap(const std::string& name, int holdMs) {
    constexpr auto AT_REST = std::chrono::milliseconds(500);
    json box, last;
    Clock::time_point since = Clock::now();
    ASSERT_NO_FATAL_FAILURE(WaitFor([&](const json& t) {
      const json& targets = t.contains("targets") ? t["targets"] : json::object();
      box = targets.contains(name) ? targets[name] : json();
      if (box.is_null() || box != last) since = Clock::now();
      last = box;
      return !box.is_null() && Clock::now() - since >= AT_REST;
    }, "\"" + name + "\" on screen and still", 30));
    ASSERT_TRUE(box.is_array() && box.size() == 4) << name;
    const int x = static_cast<int>((box[0].get<double>() + box[2].get<double>()) / 2);
    const int y = static_cast<int>((box[1].get<double>() + box[3].get<double>()) / 2);
    X({"mousemove", "--window", _window, std::to_string(x), std::to_string(y)});
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    X({"mousedown", "1"});
    std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
    X({"mouseup", "1"});
  }
  void Key(const std::string& key) { X({"key", key}); }

  std::string _dir;
  std::string _displayName;
  std::string _window;
  Child _display;
  Child _program;
};

TEST_F(WindowTouchTest, APlayerClicksThroughEveryWindowAndQuitsThroughTheDialog) {
  ASSERT_TRUE(_program.Start({SNOWLARK_PROGRAM, "--size", "450x800", "--lang", "en", "--data-dir", _dir + "/data", "--targets", _dir + "/targets.json"},
                             Environment(), _dir + "/program.log"));
  ASSERT_NO_FATAL_FAILURE(WaitFor(Moment("title"), "the title", 60));
  _window = X({"search", "--sync", "--name", "^Snowlark$"});
  _window = _window.substr(0, _window.find('\n'));
  ASSERT_FALSE(_window.empty());

  // The banner at its size in dp at the window's density.
  json banner;
  ASSERT_NO_FATAL_FAILURE(WaitFor([](const json& t) { return t["targets"].contains("banner"); }, "the title's banner", 10, &banner));
  const double perDp = banner.value("dpi", 160.0) / 160.0;
  EXPECT_NEAR(banner["targets"]["banner"][2].get<double>() - banner["targets"]["banner"][0].get<double>(), 320 * perDp, 1.5);
  EXPECT_NEAR(banner["targets"]["banner"][3].get<double>() - banner["targets"]["banner"][1].get<double>(), 50 * perDp, 1.5);

  // The quit dialog opens on the back key and its "no" is a click like any other.
  ASSERT_NO_FATAL_FAILURE(Key("BackSpace"));
  ASSERT_NO_FATAL_FAILURE(WaitFor(Window("quit_dialog"), "the quit dialog", 10));
  ASSERT_NO_FATAL_FAILURE(Tap("dialog_no", 150));
  ASSERT_NO_FATAL_FAILURE(WaitFor(Moment("title"), "the title again after \"no\"", 10));

  ASSERT_NO_FATAL_FAILURE(Tap("start", 120));
  ASSERT_NO_FATAL_FAILURE(WaitFor(Moment("run"), "the run", 20));
  ASSERT_NO_FATAL_FAILURE(Tap("pause", 90));
  ASSERT_NO_FATAL_FAILURE(WaitFor([](const json& t) { return t["targets"].contains("resume"); }, "the pause menu", 10));
  ASSERT_NO_FATAL_FAILURE(Tap("resume", 200));
  ASSERT_NO_FATAL_FAILURE(WaitFor(Moment("run"), "the run going on", 10));
  ASSERT_NO_FATAL_FAILURE(WaitFor(Moment("result"), "the first result", 120));
  ASSERT_NO_FATAL_FAILURE(Tap("result_retry", 110));
  ASSERT_NO_FATAL_FAILURE(WaitFor(Moment("run"), "the second run", 20));
  ASSERT_NO_FATAL_FAILURE(WaitFor(Moment("result"), "the second result", 120));

  // The full-screen advert after the second result: closed by a click held over real frames.
  ASSERT_NO_FATAL_FAILURE(WaitFor(Window("interstitial"), "the full-screen advert", 10));
  ASSERT_NO_FATAL_FAILURE(Tap("advert_close", 180));
  ASSERT_NO_FATAL_FAILURE(WaitFor(Moment("result"), "the result, the advert closed", 10));
  ASSERT_NO_FATAL_FAILURE(Tap("rectangle", 100));
  ASSERT_NO_FATAL_FAILURE(WaitFor(Window("opened_advert"), "the advert the rectangle opens", 10));
  ASSERT_NO_FATAL_FAILURE(Tap("advert_close", 250));
  ASSERT_NO_FATAL_FAILURE(WaitFor(Moment("result"), "the result, the opened advert closed", 10));

  ASSERT_NO_FATAL_FAILURE(Tap("result_retry", 70));
  ASSERT_NO_FATAL_FAILURE(WaitFor(Moment("run"), "the third run", 20));
  ASSERT_NO_FATAL_FAILURE(WaitFor(Moment("result"), "the third result", 120));
  ASSERT_NO_FATAL_FAILURE(Tap("result_title", 140));
  ASSERT_NO_FATAL_FAILURE(WaitFor(Window("rating_prompt"), "the rating prompt on the title", 30));
  ASSERT_NO_FATAL_FAILURE(Tap("rating_later", 160));
  ASSERT_NO_FATAL_FAILURE(WaitFor(Moment("title"), "the title, the prompt answered", 10));

  ASSERT_NO_FATAL_FAILURE(Key("BackSpace"));
  ASSERT_NO_FATAL_FAILURE(WaitFor(Window("quit_dialog"), "the quit dialog again", 10));
  ASSERT_NO_FATAL_FAILURE(Tap("dialog_yes", 130));
  EXPECT_EQ(_program.Wait(20), 0) << "\"yes\" did not end the program with exit code 0:\n" << ReadText(_dir + "/program.log");
}

}  // namespace
