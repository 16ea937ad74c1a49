/*
 * Chooses the SQL dialect from the form of the setting and gives SqlStore a function that opens
 * connections of the matching kind.
 */
#include "server/storage/OpenStore.h"

#include "server/storage/PostgresConnection.h"
#include "server/storage/SqlStore.h"
#include "server/storage/SqliteConnection.h"

namespace server {

bool IsPostgresUrl(const std::string& db) { return db.starts_with("postgresql://") || db.starts_with("postgres://"); }

std::unique_ptr<Store> OpenStore(const std::string& db, int connections, std::function<int64_t()> clockMs) {
  if (IsPostgresUrl(db)) {
    // Opens a connection just to name the server without its password, and closes it at the end of
    // this statement. An unreachable server therefore throws here, before any store exists.
    const std::string where = PostgresConnection(db).Describe();
    // The lambda holds its own copy of `db`, so it does not depend on the caller's string.
    return std::make_unique<SqlStore>(SqlDialect::Postgres, "postgresql " + where, connections,
                                      [db] { return std::make_unique<PostgresConnection>(db); }, std::move(clockMs));
  }
  return std::make_unique<SqlStore>(SqlDialect::Sqlite, "sqlite " + db, connections,
                                    [db] { return std::make_unique<SqliteConnection>(db); }, std::move(clockMs));
}

}  // namespace server
