// A connection to PostgreSQL through libpq. Statements are prepared on the server the first
// time this connection uses them; values travel as parameters (bytes in binary), never in the
// statement's text. A connection that was lost is opened again before the next statement.
#pragma once

#include <array>
#include <string>

#include "server/storage/SqlConnection.h"

struct pg_conn;

namespace server {

class PostgresConnection final : public SqlConnection {
 public:
  // `url` is a libpq connection string ("postgresql://user@host:port/db"). Throws StoreError.
  explicit PostgresConnection(const std::string& url);
  ~PostgresConnection() override;
  PostgresConnection(const PostgresConnection&) = delete;
  PostgresConnection& operator=(const PostgresConnection&) = delete;

  void BeginWrite() override;
  void BeginRead() override;
  void Commit() override;
  void Rollback() noexcept override;
  SqlRows Run(Sql statement, std::initializer_list<SqlParam> params) override;
  void RunScript(std::string_view script) override;
  void LockForMigration() override;

  // "host:port/dbname", for the log: the password and the other options are left out.
  std::string Describe() const;

 private:
  void EnsureConnected();

  pg_conn* _conn = nullptr;
  std::array<bool, static_cast<std::size_t>(Sql::Count_)> _prepared{};
};

}  // namespace server
