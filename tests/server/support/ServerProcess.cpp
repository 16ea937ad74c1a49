/*
 * Forks and execs a program with its output sent to files, then follows it by rereading those
 * files and polling waitpid. A child can be reaped just once, so whichever of WaitForPort, Stop or
 * Wait sees the end stores the code in _exit, and later calls of Stop and Wait return that value
 * without touching the pid. RunServerProgram takes the same path for a single run, with its own
 * folder and deadline.
 */
#include "support/ServerProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

namespace testsupport {

namespace {
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A program ended by SIGKILL (9) gives 128 + 9 = 137. The result is never negative, which leaves
// -1 free to mean "not reaped yet" in _exit.
int ExitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

pid_t Spawn(const std::vector<std::string>& args, const std::string& out, const std::string& err) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int in = open("/dev/null", O_RDONLY);
  dup2(in, 0);
  dup2(o, 1);
  dup2(e, 2);
  std::vector<char*> argv;
  static std::string program = SNOWLARK_SERVER_PROGRAM;
  argv.push_back(program.data());
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  // Reached when execv fails. _exit, unlike exit, does not run the parent's exit handlers or flush
  // its copied stdio buffers in the child.
  _exit(127);
}
}  // namespace

ServerProcess::ServerProcess(const std::vector<std::string>& args, const std::string& folder)
    : _out(folder + "/server.out"), _err(folder + "/server.err") {
  _pid = Spawn(args, _out, _err);
}

ServerProcess::~ServerProcess() {
  // A program already reaped is left alone, because its pid may belong to another process by now.
  if (_exit < 0 && _pid > 0) Stop(SIGKILL);
}

int ServerProcess::WaitForPort(double seconds) {
  static const std::regex listening(R"(listening on http://[^:]+:([0-9]+)/)");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    std::smatch match;
    const std::string out = Stdout();
    if (std::regex_search(out, match, listening)) return std::stoi(match[1]);
    int status = 0;
    // WNOHANG lets the polling go on while the program runs. An exit seen here is reaped, so its
    // code has to be kept for Stop and Wait.
    if (waitpid(_pid, &status, WNOHANG) == _pid) {
      _exit = ExitCodeOf(status);
      return 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return 0;
}

int ServerProcess::Stop(int signal) {
  if (_exit >= 0) return _exit;
  kill(_pid, signal);
  return Wait();
}

int ServerProcess::Wait() {
  if (_exit >= 0) return _exit;
  int status = 0;
  while (waitpid(_pid, &status, 0) < 0) {
  }
  _exit = ExitCodeOf(status);
  return _exit;
}

std::string ServerProcess::Stderr() const { return ReadFile(_err); }
std::string ServerProcess::Stdout() const { return ReadFile(_out); }

long ServerProcess::ResidentKb() const {
  std::ifstream status("/proc/" + std::to_string(_pid) + "/status");
  std::string line;
  // From "VmRSS:   5120 kB" the label is cut off, and stol skips the blanks and stops before the
  // unit, giving 5120.
  while (std::getline(status, line))
    if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
  return 0;
}

int RunServerProgram(const std::vector<std::string>& args, std::string* out, std::string* err) {
  char pattern[] = "/tmp/snowlark-run-XXXXXX";
  if (!mkdtemp(pattern)) return -1;
  const std::string folder = pattern;
  const pid_t pid = Spawn(args, folder + "/out", folder + "/err");
  // A program that should have ended and did not is ended, so the test fails rather than hangs.
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (waitpid(pid, &status, WNOHANG) != pid) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (out) *out = ReadFile(folder + "/out");
  if (err) *err = ReadFile(folder + "/err");
  // rmdir removes only an empty folder, so both files go first.
  std::remove((folder + "/out").c_str());
  std::remove((folder + "/err").c_str());
  rmdir(folder.c_str());
  return ExitCodeOf(status);
}

}  // namespace testsupport
