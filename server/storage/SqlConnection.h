// One connection to a database, as the shared store logic drives it: numbered prepared
// statements with bound parameters, and every result read whole. The SQLite and PostgreSQL
// connections implement it; SqlStore holds the logic once for both.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/storage/SqlStatements.h"
#include "server/storage/Store.h"

namespace server {

// A failure the same transaction may succeed at when tried again: a serialisation failure or a
// deadlock in PostgreSQL, a busy database in SQLite.
class RetryableStoreError : public StoreError {
 public:
  using StoreError::StoreError;
};

struct SqlParam {
  enum class Kind { Integer, Text, Bytes };
  Kind kind = Kind::Integer;
  int64_t integer = 0;
  std::string_view text;
};
inline SqlParam SqlInt(int64_t value) { return {SqlParam::Kind::Integer, value, {}}; }
inline SqlParam SqlText(std::string_view value) { return {SqlParam::Kind::Text, 0, value}; }
inline SqlParam SqlBytes(std::string_view value) { return {SqlParam::Kind::Bytes, 0, value}; }

// A result read whole: each cell as bytes (integers in decimal), or none for NULL.
class SqlRows {
 public:
  std::size_t Count() const { return _rows.size(); }
  bool Empty() const { return _rows.empty(); }
  bool IsNull(std::size_t row, std::size_t column) const { return !_rows.at(row).at(column).has_value(); }
  // Throws StoreError when the cell is NULL or not an integer.
  int64_t Int(std::size_t row, std::size_t column) const;
  const std::string& Bytes(std::size_t row, std::size_t column) const;

  void AddRow(std::vector<std::optional<std::string>> cells) { _rows.push_back(std::move(cells)); }

 private:
  std::vector<std::vector<std::optional<std::string>>> _rows;
};

class SqlConnection {
 public:
  virtual ~SqlConnection() = default;
  // Starts a transaction that will write: SQLite takes the write lock at once, so two writers
  // never deadlock on an upgrade.
  virtual void BeginWrite() = 0;
  virtual void BeginRead() = 0;
  virtual void Commit() = 0;
  // Never throws: a connection whose rollback fails is left to fail its next statement.
  virtual void Rollback() noexcept = 0;
  // Runs one of the prepared statements. Throws RetryableStoreError or StoreError.
  virtual SqlRows Run(Sql statement, std::initializer_list<SqlParam> params) = 0;
  // Runs a fixed schema script of several statements (migrations only).
  virtual void RunScript(std::string_view script) = 0;
  // Takes the lock that lets one process at a time migrate, inside the current transaction.
  virtual void LockForMigration() = 0;
};

}  // namespace server
