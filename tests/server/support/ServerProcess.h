// snowlark-server run as a program, as an operator runs it: started with flags, its address read
// from the line it prints, stopped with a signal, its exit code and standard error kept.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

class ServerProcess {
 public:
  // Starts the program with `args` (its output to files in `folder`).
  ServerProcess(const std::vector<std::string>& args, const std::string& folder);
  ~ServerProcess();

  // The port from "listening on http://host:port/", waiting for it; 0 if the program ended first.
  int WaitForPort(double seconds = 20);
  // Sends `signal` and waits for the exit; the exit code, or 128 + the signal that ended it.
  int Stop(int signal);
  // Waits for the program to end by itself.
  int Wait();
  std::string Stderr() const;
  std::string Stdout() const;
  pid_t Pid() const { return _pid; }
  // The program's resident memory now, in kB.
  long ResidentKb() const;

 private:
  pid_t _pid = -1;
  int _exit = -1;
  std::string _out;
  std::string _err;
};

// Runs the program to its end (a minute at most, then it is killed): the exit code, with its
// standard output and error.
int RunServerProgram(const std::vector<std::string>& args, std::string* out, std::string* err);

}  // namespace testsupport
