/*
 * Gives a test a database setting that OpenStore takes: a new database on the shared PostgreSQL
 * server, or a file path in a new temporary folder. Without a server or folder, the reason goes to
 * _unavailable.
 */
#include "support/StoreBackends.h"

#include <stdlib.h>

#include "server/storage/OpenStore.h"
#include "support/TestPostgres.h"

namespace testsupport {

std::string BackendName(const ::testing::TestParamInfo<Backend>& info) { return info.param == Backend::Sqlite ? "Sqlite" : "Postgres"; }

TestDatabase::TestDatabase(Backend backend) {
  if (backend == Backend::Postgres) {
    TestPostgres& postgres = TestPostgres::Shared();
    _unavailable = postgres.Unavailable();
    if (_unavailable.empty()) _setting = postgres.NewDatabaseUrl();
    return;
  }
  char pattern[] = "/tmp/snowlark-db-XXXXXX";
  if (!mkdtemp(pattern)) {
    _unavailable = "no temporary folder";
    return;
  }
  _folder = pattern;
  _setting = (_folder / "leaderboard.db").string();
}

TestDatabase::~TestDatabase() {
  std::error_code ec;
  if (!_folder.empty()) std::filesystem::remove_all(_folder, ec);
}

std::unique_ptr<server::Store> TestDatabase::Open(int connections) {
  // The clock reads nowMs through this object, so the TestDatabase must outlive the store.
  return server::OpenStore(_setting, connections, [this] { return nowMs.load(); });
}

}  // namespace testsupport
