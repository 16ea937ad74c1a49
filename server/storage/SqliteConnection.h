// A connection to a SQLite database file in WAL mode: readers do not wait for the writer, and
// several connections (or processes on one machine) share the file. Statements are prepared
// the first time they are used and kept.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "server/storage/SqlConnection.h"

struct sqlite3;
struct sqlite3_stmt;

namespace server {

class SqliteConnection final : public SqlConnection {
 public:
  // Opens (creating it if need be) the database file. Throws StoreError.
  explicit SqliteConnection(const std::string& path);
  ~SqliteConnection() override;
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  void BeginWrite() override;
  void BeginRead() override;
  void Commit() override;
  void Rollback() noexcept override;
  SqlRows Run(Sql statement, std::initializer_list<SqlParam> params) override;
  void RunScript(std::string_view script) override;
  void LockForMigration() override {}  // BeginWrite holds the database's one write lock already

 private:
  sqlite3_stmt* Prepared(Sql statement);
  [[noreturn]] void Fail(int code, const std::string& doing);

  sqlite3* _db = nullptr;
  std::array<sqlite3_stmt*, static_cast<std::size_t>(Sql::Count_)> _statements{};
};

}  // namespace server
