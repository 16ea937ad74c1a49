// The two databases every store test runs over: a SQLite file in a temporary folder, and a
// fresh database on the tests' own PostgreSQL server.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "server/storage/Store.h"

namespace testsupport {

enum class Backend { Sqlite, Postgres };

std::string BackendName(const ::testing::TestParamInfo<Backend>& info);
inline void PrintTo(Backend backend, std::ostream* out) { *out << (backend == Backend::Sqlite ? "SQLite" : "PostgreSQL"); }

// A database for one test: its --db setting, and the folder a SQLite file lives in.
class TestDatabase {
 public:
  // Skips the test (GTEST_SKIP in the caller) when `Unavailable()` is not empty.
  explicit TestDatabase(Backend backend);
  ~TestDatabase();
  const std::string& Unavailable() const { return _unavailable; }
  const std::string& Setting() const { return _setting; }
  // The store over this database, with the clock the test moves.
  std::unique_ptr<server::Store> Open(int connections = 4);

  std::atomic<int64_t> nowMs{1'798'000'000'000};  // 2026-12-23, a Wednesday

 private:
  std::filesystem::path _folder;
  std::string _setting;
  std::string _unavailable;
};

}  // namespace testsupport
