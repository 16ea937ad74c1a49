/*
 * Carries out the store's numbered statements and scripts on one SQLite handle. Run fetches a
 * cached statement from Prepared, binds the parameters, steps through the result and copies it
 * into SqlRows, so nothing returned points into SQLite's memory. Busy and locked results become
 * RetryableStoreError, which the store's retry loops catch; other failures become StoreError. The
 * handle is opened without SQLite's own mutex, so one thread at a time may use a connection.
 */
#include "server/storage/SqliteConnection.h"

#include <sqlite3.h>

#include <string>

namespace server {

namespace {
// How long a writer waits for another connection's transaction before giving up.
constexpr int BUSY_TIMEOUT_MS = 10'000;
}  // namespace

SqliteConnection::SqliteConnection(const std::string& path) {
  const int opened = sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (opened != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails, and it must still be closed; it
    // is null when there was no memory for one.
    const std::string reason = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(opened);
    sqlite3_close(_db);
    _db = nullptr;
    throw StoreError("cannot open the SQLite database " + path + ": " + reason);
  }
  sqlite3_extended_result_codes(_db, 1);
  sqlite3_busy_timeout(_db, BUSY_TIMEOUT_MS);
  try {
    // WAL keeps readers off the writer's back; NORMAL syncs at each checkpoint, and a crash
    // loses at most the last transactions, never the file's consistency.
    RunScript("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON;");
  } catch (...) {
    // The destructor does not run when a constructor throws, so the handle is closed here.
    sqlite3_close(_db);
    throw;
  }
}

SqliteConnection::~SqliteConnection() {
  // Statements go first: sqlite3_close refuses to close a handle that still has some. Unused slots
  // are null, which finalize ignores.
  for (sqlite3_stmt* statement : _statements) sqlite3_finalize(statement);
  sqlite3_close(_db);
}

void SqliteConnection::Fail(int code, const std::string& doing) {
  const std::string message = "SQLite, " + doing + ": " + sqlite3_errmsg(_db);
  // Extended codes keep the primary code in the low byte: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
  // 0xff is 5, SQLITE_BUSY.
  if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED) throw RetryableStoreError(message);
  throw StoreError(message);
}

// Takes the write lock at the start, so waiting happens here and not when a transaction that has
// already read tries to write.
void SqliteConnection::BeginWrite() { RunScript("BEGIN IMMEDIATE"); }
void SqliteConnection::BeginRead() { RunScript("BEGIN DEFERRED"); }
void SqliteConnection::Commit() { RunScript("COMMIT"); }

void SqliteConnection::Rollback() noexcept {
  // SQLite rolls back by itself after some errors; autocommit is then on again and a ROLLBACK
  // would fail.
  if (!sqlite3_get_autocommit(_db)) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteConnection::RunScript(std::string_view script) {
  // sqlite3_exec needs a terminating zero, which a string_view does not promise.
  const std::string text(script);
  char* error = nullptr;
  const int code = sqlite3_exec(_db, text.c_str(), nullptr, nullptr, &error);
  if (code != SQLITE_OK) {
    std::string message = error ? error : sqlite3_errstr(code);
    sqlite3_free(error);
    if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED) throw RetryableStoreError("SQLite: " + message);
    throw StoreError("SQLite: " + message);
  }
}

sqlite3_stmt* SqliteConnection::Prepared(Sql statement) {
  // A reference into the cache, so preparing fills the slot itself. A failed prepare leaves it
  // null and the next call tries again.
  sqlite3_stmt*& slot = _statements.at(static_cast<std::size_t>(statement));
  if (!slot) {
    const std::string_view text = SqlText(statement, SqlDialect::Sqlite);
    const int code = sqlite3_prepare_v3(_db, text.data(), static_cast<int>(text.size()), SQLITE_PREPARE_PERSISTENT, &slot, nullptr);
    if (code != SQLITE_OK) Fail(code, "preparing a statement");
  }
  return slot;
}

SqlRows SqliteConnection::Run(Sql statement, std::initializer_list<SqlParam> params) {
  sqlite3_stmt* s = Prepared(statement);
  // A statement must be reset before it can be bound again, and clearing keeps an earlier call's
  // values from lingering.
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  int index = 1;
  for (const SqlParam& p : params) {
    int code = SQLITE_OK;
    switch (p.kind) {
      case SqlParam::Kind::Integer: code = sqlite3_bind_int64(s, index, p.integer); break;
      // SQLITE_STATIC means SQLite does not copy the bytes, so they must stay alive until the
      // stepping below ends.
      case SqlParam::Kind::Text: code = sqlite3_bind_text64(s, index, p.text.data(), p.text.size(), SQLITE_STATIC, SQLITE_UTF8); break;
      case SqlParam::Kind::Bytes: code = sqlite3_bind_blob64(s, index, p.text.data(), p.text.size(), SQLITE_STATIC); break;
    }
    if (code != SQLITE_OK) Fail(code, "binding a value");
    ++index;
  }
  SqlRows rows;
  for (;;) {
    const int code = sqlite3_step(s);
    if (code == SQLITE_DONE) break;
    if (code != SQLITE_ROW) {
      // Readies the cached statement for its next use before Fail throws.
      sqlite3_reset(s);
      Fail(code, "running a statement");
    }
    const int columns = sqlite3_column_count(s);
    std::vector<std::optional<std::string>> cells;
    cells.reserve(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c) {
      switch (sqlite3_column_type(s, c)) {
        case SQLITE_NULL: cells.emplace_back(std::nullopt); break;
        case SQLITE_INTEGER: cells.emplace_back(std::to_string(sqlite3_column_int64(s, c))); break;
        // The fraction is cut off: 12.9 becomes "12".
        case SQLITE_FLOAT: cells.emplace_back(std::to_string(static_cast<int64_t>(sqlite3_column_double(s, c)))); break;
        default: {
          const void* bytes = sqlite3_column_blob(s, c);
          const int size = sqlite3_column_bytes(s, c);
          // A zero-length blob comes back as a null pointer and becomes an empty string, distinct
          // from the nullopt of a NULL.
          cells.emplace_back(std::string(static_cast<const char*>(bytes), bytes ? static_cast<std::size_t>(size) : 0));
        }
      }
    }
    rows.AddRow(std::move(cells));
  }
  sqlite3_reset(s);
  return rows;
}

}  // namespace server
