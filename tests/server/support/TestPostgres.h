// A PostgreSQL server of the tests' own: initdb and pg_ctl from Debian's postgresql package in
// a temporary folder, listening on a free loopback port, stopped at the end. As root, initdb
// refuses to run, so the server runs as the unprivileged user "nobody".
//
// Under ctest one server is shared by every test (the fixture tests start and stop it and leave
// its address in the file SNOWLARK_TEST_POSTGRES_FILE names); a test binary run by hand starts
// its own. Each test gets a database of its own.
#pragma once

#include <string>

namespace testsupport {

class TestPostgres {
 public:
  // The shared server, started on first use.
  static TestPostgres& Shared();

  // Empty when the server runs; otherwise why there is none (the test is then skipped with it).
  const std::string& Unavailable() const { return _unavailable; }
  // A new, empty database on the server: a postgresql:// URL.
  std::string NewDatabaseUrl();
  // The server's own database, for tests that look behind the store.
  const std::string& BaseUrl() const { return _baseUrl; }

  // Starts a server in `folder` (made if missing): the URL of its "postgres" database, or throws
  // std::runtime_error. `skipReason` is set instead when this machine cannot run one.
  static std::string Start(const std::string& folder, std::string* skipReason);
  static void Stop(const std::string& folder);

 private:
  TestPostgres();
  ~TestPostgres();

  std::string _folder;  // ours to stop, when we started it
  std::string _baseUrl;
  std::string _unavailable;
  int _databases = 0;
};

}  // namespace testsupport
