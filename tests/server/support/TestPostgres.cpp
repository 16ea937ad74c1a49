/*
 * Sets up a throwaway PostgreSQL cluster and hands out databases on it. Two folders are in play:
 * the caller's holds the command log and a file named "cluster" with the path of the second, which
 * holds the data, the socket and the server's log. Start writes that file before it runs initdb,
 * so Stop, even from another process, can find a cluster whose start failed halfway. The shared
 * object either reads its address from the fixture's file, leaving _folder empty, or calls Start
 * itself and stops that server when destroyed.
 */
#include "support/TestPostgres.h"

#include <fcntl.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace testsupport {

namespace {

namespace fs = std::filesystem;

const char* const UNPRIVILEGED_USER = "nobody";

// Picks the highest version that has an initdb. Versions are compared as numbers, so 10 beats 9,
// and a name that does not begin with a number counts as 0 and is passed over. If the directory is
// missing, the error code leaves the loop with no entries, and Start turns the empty result into a
// skip.
std::string ServerBinDir() {
  std::error_code ec;
  std::string best;
  int bestVersion = 0;
  for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) {
    const int version = std::atoi(entry.path().filename().c_str());
    if (version > bestVersion && fs::exists(entry.path() / "bin" / "initdb")) {
      bestVersion = version;
      best = (entry.path() / "bin").string();
    }
  }
  return best;
}

// Runs a program (no shell), its output appended to `log`; its exit status.
int RunProgram(const std::vector<std::string>& argv, const std::string& log) {
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (out >= 0) {
      dup2(out, 1);
      dup2(out, 2);
    }
    const int in = open("/dev/null", O_RDONLY);
    if (in >= 0) dup2(in, 0);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// As root the server's programs run as the unprivileged user.
std::vector<std::string> AsServerUser(std::vector<std::string> argv) {
  if (geteuid() != 0) return argv;
  std::vector<std::string> wrapped = {"runuser", "-u", UNPRIVILEGED_USER, "--"};
  wrapped.insert(wrapped.end(), argv.begin(), argv.end());
  return wrapped;
}

// Binding to port 0 makes the kernel choose a free port, which getsockname reads back. The socket
// is closed before PostgreSQL starts, so another process can take the port in between; the retry
// loop in Start covers that.
int FreeLoopbackPort() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (s < 0 || bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (s >= 0) close(s);
    throw std::runtime_error("no free loopback port for PostgreSQL");
  }
  const int port = ntohs(address.sin_port);
  close(s);
  return port;
}

std::string Tail(const std::string& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  std::string all = text.str();
  return all.size() > 2000 ? all.substr(all.size() - 2000) : all;
}

void Execute(const std::string& url, const std::string& statement) {
  PGconn* conn = PQconnectdb(url.c_str());
  if (PQstatus(conn) != CONNECTION_OK) {
    // The message belongs to conn, so it is copied before PQfinish frees it.
    const std::string error = PQerrorMessage(conn);
    PQfinish(conn);
    throw std::runtime_error("cannot reach the test PostgreSQL: " + error);
  }
  PGresult* result = PQexec(conn, statement.c_str());
  // PGRES_COMMAND_OK is the status of a statement that returns no rows; a SELECT would count as
  // refused here.
  const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
  const std::string error = PQresultErrorMessage(result);
  PQclear(result);
  PQfinish(conn);
  if (!ok) throw std::runtime_error("the test PostgreSQL refused \"" + statement + "\": " + error);
}

}  // namespace

std::string TestPostgres::Start(const std::string& folder, std::string* skipReason) {
  const std::string bin = ServerBinDir();
  if (bin.empty()) {
    *skipReason = "PostgreSQL's server is not installed (scripts/install-deps.sh installs the postgresql package)";
    return "";
  }
  // Stays null unless running as root, and so also decides whether the files change owner below.
  passwd* user = nullptr;
  if (geteuid() == 0 && !(user = getpwnam(UNPRIVILEGED_USER))) {
    *skipReason = "running as root and there is no user \"nobody\" to run PostgreSQL as (initdb refuses root)";
    return "";
  }
  // The cluster lives in /tmp, which the unprivileged user can reach whatever the build
  // folder's permissions; `folder` only records where.
  fs::create_directories(folder);
  char pattern[] = "/tmp/snowlark-pg-XXXXXX";
  if (!mkdtemp(pattern)) throw std::runtime_error("no temporary folder for PostgreSQL");
  const std::string cluster = pattern;
  std::ofstream(folder + "/cluster") << cluster;
  const std::string data = cluster + "/data";
  const std::string serverLog = cluster + "/server.log";
  const std::string log = folder + "/commands.log";
  std::ofstream{serverLog};
  // mkdtemp opens the folder to its creator alone, so as root the owner must change before initdb
  // runs as the other user.
  if (user && (chown(cluster.c_str(), user->pw_uid, user->pw_gid) != 0 || chown(serverLog.c_str(), user->pw_uid, user->pw_gid) != 0))
    throw std::runtime_error("cannot give " + cluster + " to nobody");
  fs::permissions(cluster, fs::perms::owner_all);
  if (RunProgram(AsServerUser({bin + "/initdb", "-D", data, "-U", "snowlark", "-A", "trust", "-E", "UTF8", "--locale=C", "--no-sync"}),
                 log) != 0)
    throw std::runtime_error("initdb failed:\n" + Tail(log));
  // Each attempt takes a new port; the third failure throws with the end of both logs.
  for (int attempt = 1;; ++attempt) {
    const int port = FreeLoopbackPort();
    // Turning off fsync and its companions gives up crash safety for speed, which suits only data
    // that is thrown away.
    const std::string options = "-p " + std::to_string(port) + " -c listen_addresses=127.0.0.1 -k " + cluster +
                                " -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=300";
    if (RunProgram(AsServerUser({bin + "/pg_ctl", "-D", data, "-l", serverLog, "-w", "-t", "60", "-o", options, "start"}), log) == 0)
      return "postgresql://snowlark@127.0.0.1:" + std::to_string(port) + "/postgres";
    if (attempt == 3) throw std::runtime_error("PostgreSQL did not start:\n" + Tail(log) + Tail(serverLog));
  }
}

void TestPostgres::Stop(const std::string& folder) {
  std::ifstream in(folder + "/cluster");
  std::string cluster;
  // With no cluster recorded there is nothing to stop, so Stop may be called on a folder that does
  // not exist, as the fixture does before each start.
  if (!std::getline(in, cluster) || cluster.empty()) return;
  const std::string bin = ServerBinDir();
  // The fast mode disconnects open clients instead of waiting for them to leave.
  if (!bin.empty() && fs::exists(cluster + "/data/postmaster.pid"))
    RunProgram(AsServerUser({bin + "/pg_ctl", "-D", cluster + "/data", "-m", "fast", "-w", "-t", "60", "stop"}), folder + "/commands.log");
  std::error_code ec;
  fs::remove_all(cluster, ec);
}

TestPostgres::TestPostgres() {
  // Under ctest: the fixture's server.
  if (const char* file = std::getenv("SNOWLARK_TEST_POSTGRES_FILE"); file && *file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    if (line.starts_with("skip: "))
      _unavailable = line.substr(6);
    else if (line.empty())
      _unavailable = std::string("the PostgreSQL fixture left no address in ") + file;
    else
      _baseUrl = line;
    return;
  }
  char pattern[] = "/tmp/snowlark-pg-XXXXXX";
  if (!mkdtemp(pattern)) {
    _unavailable = "no temporary folder for PostgreSQL";
    return;
  }
  _folder = pattern;
  try {
    _baseUrl = Start(_folder, &_unavailable);
  } catch (const std::exception& e) {
    // _folder stays set after a failed start, so the destructor still clears away what was made.
    _unavailable = e.what();
  }
}

TestPostgres::~TestPostgres() {
  if (_folder.empty()) return;
  Stop(_folder);
  std::error_code ec;
  fs::remove_all(_folder, ec);
}

TestPostgres& TestPostgres::Shared() {
  // Built once even if several threads arrive together, and destroyed at normal program exit.
  static TestPostgres server;
  return server;
}

std::string TestPostgres::NewDatabaseUrl() {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  // The process id keeps apart test programs that share the fixture's server, and the counter
  // keeps apart calls within one: the third call in process 4321 makes t4321_3.
  std::string name = "t";
  name += std::to_string(getpid());
  name += "_";
  name += std::to_string(++_databases);
  Execute(_baseUrl, "CREATE DATABASE " + name);
  // Keeps all up to the last slash, so a final /postgres becomes /t4321_3.
  return _baseUrl.substr(0, _baseUrl.rfind('/') + 1) + name;
}

}  // namespace testsupport
