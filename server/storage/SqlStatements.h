// Every statement the store runs, by number. The texts are fixed: parameters are bound, never
// spliced in. They are written with PostgreSQL's $1 placeholders; SQLite reads them as ?1.
#pragma once

#include <string_view>
#include <vector>

namespace server {

enum class Sql {
  SchemaVersion,
  RecordMigration,
  InsertPlayerIfNew,
  PlayerKeyForWrite,
  PlayerKey,
  UpdatePlayerName,
  InsertRun,
  HasReplay,
  SelectRow,
  InsertRow,
  UpdateRow,
  AddToScoreCount,
  PlayersAbove,
  TiesBefore,
  Top,
  Above,
  Below,
  SelectRun,
  Ping,
  AuditRuns,
  AuditRows,
  AuditRowsWithoutRun,
  AuditRowsNotBest,
  AuditCountMismatches,
  Count_
};

enum class SqlDialect { Sqlite, Postgres };

// The statement's text in the dialect.
std::string_view SqlText(Sql statement, SqlDialect dialect);

// The schema, one script a version, oldest first: version N is element N-1. A database records
// the versions it has; start-up applies the rest in order, in one transaction.
const std::vector<std::string_view>& SchemaMigrations(SqlDialect dialect);

// The table of applied versions, created before anything is read.
std::string_view MigrationTableScript(SqlDialect dialect);

}  // namespace server
