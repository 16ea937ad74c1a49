/*
 * Holds the numbered SQL statements and the schema scripts for both databases. The statements are
 * written once in PostgreSQL's form; SqlText looks one up by its enumeration value and, for
 * SQLite, returns a converted copy made on first use. The table must therefore stay in enumeration
 * order, which is checked at compile time. AuditRowsNotBest repeats the day and week arithmetic of
 * PeriodAt and the numbers of the Board values in SQL, so a change to either has to be made in
 * both places.
 */
#include "server/storage/SqlStatements.h"

#include <array>
#include <string>

namespace server {

namespace {

// One entry of the table. `id` does not steer the PostgreSQL lookup, which goes by position; it is
// there for the order check and for filling the SQLite copy.
struct StatementText {
  Sql id;
  // Values are bound by number, not by where they stand: UpdateRow names $4 first and $1 later,
  // and Above uses $3 and $4 for the position and $5 for the limit. Above sorts upwards from that
  // position so that LIMIT keeps the nearest rows, which arrive in the reverse of board order.
  // Below uses run_id >= $4, so it includes the row at the position itself.
  std::string_view text;
  // Text given here is used as it stands, so it must already have ?1 placeholders.
  // PlayerKeyForWrite needs it because SQLite has no FOR UPDATE; there the write lock of the
  // transaction does that work.
  std::string_view sqliteText = {};  // only where SQLite's differs beyond its placeholders
};

// Rows are ordered by (score DESC, run_id ASC): a higher score first, then whoever got there first.
constexpr std::array<StatementText, static_cast<std::size_t>(Sql::Count_)> STATEMENTS = {{
    {Sql::SchemaVersion, "SELECT COALESCE(MAX(version), 0) FROM schema_migrations"},
    {Sql::RecordMigration, "INSERT INTO schema_migrations (version, applied_at_ms) VALUES ($1, $2)"},
    {Sql::InsertPlayerIfNew, "INSERT INTO players (player_id, key_hash, name) VALUES ($1, $2, $3) ON CONFLICT (player_id) DO NOTHING"},
    // Holding the player's row for the whole transaction keeps one player's submissions in turn,
    // so their rows and the score counts are changed by one process at a time.
    {Sql::PlayerKeyForWrite, "SELECT key_hash FROM players WHERE player_id = $1 FOR UPDATE",
     "SELECT key_hash FROM players WHERE player_id = ?1"},
    {Sql::PlayerKey, "SELECT key_hash FROM players WHERE player_id = $1"},
    {Sql::UpdatePlayerName, "UPDATE players SET name = $2 WHERE player_id = $1"},
    {Sql::InsertRun,
     "INSERT INTO runs (replay_hash, player_id, score, frames, seed, rules, submitted_at_ms, replay) "
     "VALUES ($1, $2, $3, $4, $5, $6, $7, $8) ON CONFLICT (replay_hash) DO NOTHING RETURNING id"},
    {Sql::HasReplay, "SELECT 1 FROM runs WHERE replay_hash = $1"},
    {Sql::SelectRow, "SELECT score, run_id FROM board_rows WHERE board = $1 AND period = $2 AND player_id = $3"},
    {Sql::InsertRow,
     "INSERT INTO board_rows (board, period, player_id, score, run_id, achieved_at_ms) VALUES ($1, $2, $3, $4, $5, $6)"},
    {Sql::UpdateRow,
     "UPDATE board_rows SET score = $4, run_id = $5, achieved_at_ms = $6 WHERE board = $1 AND period = $2 AND player_id = $3"},
    {Sql::AddToScoreCount,
     "INSERT INTO score_counts (board, period, score, players) VALUES ($1, $2, $3, $4) "
     "ON CONFLICT (board, period, score) DO UPDATE SET players = score_counts.players + excluded.players"},
    // A rank is the players above plus the earlier runs at the same score: the first is a sum
    // over distinct scores, not a count over rows, so it stays fast on a board of millions.
    {Sql::PlayersAbove, "SELECT COALESCE(SUM(players), 0) FROM score_counts WHERE board = $1 AND period = $2 AND score > $3"},
    {Sql::TiesBefore, "SELECT COUNT(*) FROM board_rows WHERE board = $1 AND period = $2 AND score = $3 AND run_id < $4"},
    {Sql::Top,
     "SELECT r.player_id, p.name, r.score, r.run_id, r.achieved_at_ms FROM board_rows r JOIN players p ON p.player_id = r.player_id "
     "WHERE r.board = $1 AND r.period = $2 ORDER BY r.score DESC, r.run_id ASC LIMIT $3"},
    {Sql::Above,
     "SELECT r.player_id, p.name, r.score, r.run_id, r.achieved_at_ms FROM board_rows r JOIN players p ON p.player_id = r.player_id "
     "WHERE r.board = $1 AND r.period = $2 AND r.score >= $3 AND (r.score > $3 OR r.run_id < $4) "
     "ORDER BY r.score ASC, r.run_id DESC LIMIT $5"},
    {Sql::Below,
     "SELECT r.player_id, p.name, r.score, r.run_id, r.achieved_at_ms FROM board_rows r JOIN players p ON p.player_id = r.player_id "
     "WHERE r.board = $1 AND r.period = $2 AND r.score <= $3 AND (r.score < $3 OR r.run_id >= $4) "
     "ORDER BY r.score DESC, r.run_id ASC LIMIT $5"},
    {Sql::SelectRun,
     "SELECT r.id, r.player_id, p.name, r.score, r.frames, r.seed, r.rules, r.submitted_at_ms, r.replay "
     "FROM runs r JOIN players p ON p.player_id = r.player_id WHERE r.id = $1"},
    {Sql::Ping, "SELECT 1"},
    {Sql::AuditRuns, "SELECT COUNT(*) FROM runs"},
    {Sql::AuditRows, "SELECT COUNT(*) FROM board_rows"},
    {Sql::AuditRowsWithoutRun,
     "SELECT COUNT(*) FROM board_rows r LEFT JOIN runs u ON u.id = r.run_id "
     "WHERE u.id IS NULL OR u.player_id <> r.player_id OR u.score <> r.score"},
    // What the rows should be, worked out from the runs alone: each player's best in each period.
    {Sql::AuditRowsNotBest,
     "WITH expected AS ("
     " SELECT 0 AS board, 0 AS period, player_id, MAX(score) AS best FROM runs GROUP BY player_id"
     " UNION ALL SELECT 1 AS board, submitted_at_ms / 86400000 - (submitted_at_ms / 86400000 + 3) % 7 AS period, player_id, MAX(score)"
     "  FROM runs GROUP BY submitted_at_ms / 86400000 - (submitted_at_ms / 86400000 + 3) % 7, player_id"
     " UNION ALL SELECT 2 AS board, submitted_at_ms / 86400000 AS period, player_id, MAX(score)"
     "  FROM runs GROUP BY submitted_at_ms / 86400000, player_id) "
     "SELECT (SELECT COUNT(*) FROM expected e LEFT JOIN board_rows r"
     "  ON r.board = e.board AND r.period = e.period AND r.player_id = e.player_id"
     "  WHERE r.player_id IS NULL OR r.score <> e.best)"
     " + ABS((SELECT COUNT(*) FROM expected) - (SELECT COUNT(*) FROM board_rows))"},
    {Sql::AuditCountMismatches,
     "SELECT COUNT(*) FROM (SELECT board, period, score, COUNT(*) AS n FROM board_rows GROUP BY board, period, score) a "
     "FULL OUTER JOIN (SELECT board, period, score, players FROM score_counts WHERE players <> 0) c "
     "ON a.board = c.board AND a.period = c.period AND a.score = c.score "
     "WHERE a.n IS DISTINCT FROM c.players"},
}};

// $1 -> ?1: SQLite's numbered placeholders.
std::string ToSqlitePlaceholders(std::string_view text) {
  // Each "$" is replaced, wherever it stands, so a statement must not contain one for another
  // purpose, such as inside a quoted string. "score > $3" becomes "score > ?3"; the numbers stay,
  // so the same parameter list fits both databases.
  std::string out(text);
  for (char& c : out)
    if (c == '$') c = '?';
  return out;
}

// Owns the converted texts. SqlText hands out views into these strings, so they must not change
// once built.
struct SqliteTexts {
  std::array<std::string, static_cast<std::size_t>(Sql::Count_)> texts;
  SqliteTexts() {
    for (const StatementText& s : STATEMENTS)
      texts[static_cast<std::size_t>(s.id)] = s.sqliteText.empty() ? ToSqlitePlaceholders(s.text) : std::string(s.sqliteText);
  }
};

// Also catches a missing entry: the array has Count_ places, and one left unfilled gets id 0,
// which matches only position 0.
constexpr bool InOrder() {
  for (std::size_t i = 0; i < STATEMENTS.size(); ++i)
    if (static_cast<std::size_t>(STATEMENTS[i].id) != i) return false;
  return true;
}
// Makes the build fail when an entry is added or moved in only one of the two lists; otherwise
// SqlText would return a different statement from the one asked for.
static_assert(InOrder(), "the statement table is in the order of the Sql enumeration");

}  // namespace

// The view stays valid while the program runs, as it points at a literal or into the static copy.
// Count_ is no statement, and at() throws std::out_of_range for it. The one-argument SqlText in
// SqlConnection.h is a separate overload that wraps a parameter value.
std::string_view SqlText(Sql statement, SqlDialect dialect) {
  const std::size_t index = static_cast<std::size_t>(statement);
  if (dialect == SqlDialect::Postgres) return STATEMENTS.at(index).text;
  // Built at the first SQLite call; C++ lets one thread build it while others that arrive
  // meanwhile wait.
  static const SqliteTexts sqlite;
  return sqlite.texts.at(index);
}

// IF NOT EXISTS lets this run against a database that already has the table. It has to come before
// SchemaVersion, which reads the table and gives 0 while it is empty.
std::string_view MigrationTableScript(SqlDialect dialect) {
  // PostgreSQL's INTEGER has 32 bits, enough for about 24 days of milliseconds, so times need
  // BIGINT. SQLite's INTEGER holds 64 bits.
  if (dialect == SqlDialect::Postgres)
    return "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied_at_ms BIGINT NOT NULL)";
  return "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied_at_ms INTEGER NOT NULL)";
}

// Each element of a list is one migration script. The string pieces inside it are joined because
// no comma stands between them; a stray comma would split the script into two migrations. Both
// lists have to give the same tables and columns, as the statements above are shared. The unique
// and primary keys also carry the ON CONFLICT clauses: without UNIQUE on replay_hash, InsertRun
// would be rejected as an error.
const std::vector<std::string_view>& SchemaMigrations(SqlDialect dialect) {
  // Version 1: players, their runs, one row per player per board and period, and how many
  // players hold each score there.
  static const std::vector<std::string_view> sqlite = {
      "CREATE TABLE players (player_id TEXT PRIMARY KEY, key_hash BLOB NOT NULL, name TEXT NOT NULL);"
      "CREATE TABLE runs (id INTEGER PRIMARY KEY AUTOINCREMENT, replay_hash BLOB NOT NULL UNIQUE,"
      " player_id TEXT NOT NULL REFERENCES players (player_id), score INTEGER NOT NULL, frames INTEGER NOT NULL,"
      " seed INTEGER NOT NULL, rules INTEGER NOT NULL, submitted_at_ms INTEGER NOT NULL, replay BLOB NOT NULL);"
      "CREATE INDEX runs_by_player ON runs (player_id, score);"
      "CREATE TABLE board_rows (board INTEGER NOT NULL, period INTEGER NOT NULL, player_id TEXT NOT NULL,"
      " score INTEGER NOT NULL, run_id INTEGER NOT NULL REFERENCES runs (id), achieved_at_ms INTEGER NOT NULL,"
      " PRIMARY KEY (board, period, player_id)) WITHOUT ROWID;"
      "CREATE INDEX board_rows_by_rank ON board_rows (board, period, score DESC, run_id);"
      "CREATE TABLE score_counts (board INTEGER NOT NULL, period INTEGER NOT NULL, score INTEGER NOT NULL,"
      " players INTEGER NOT NULL, PRIMARY KEY (board, period, score)) WITHOUT ROWID;",
  };
  // The tables match the SQLite ones, with types chosen by range: ids, periods, seeds and times
  // get 64 bits, while score and frames get 32, so a score above 2147483647 is refused here though
  // SQLite would store it. Run ids come from a rising sequence and may have gaps, which does no
  // harm, since only their order is used to break ties. With counts of 1 player at 300, 2 at 200
  // and 5 at 100, PlayersAbove for a score of 100 adds 1 and 2 and gives 3.
  static const std::vector<std::string_view> postgres = {
      "CREATE TABLE players (player_id TEXT PRIMARY KEY, key_hash BYTEA NOT NULL, name TEXT NOT NULL);"
      "CREATE TABLE runs (id BIGSERIAL PRIMARY KEY, replay_hash BYTEA NOT NULL UNIQUE,"
      " player_id TEXT NOT NULL REFERENCES players (player_id), score INTEGER NOT NULL, frames INTEGER NOT NULL,"
      " seed BIGINT NOT NULL, rules INTEGER NOT NULL, submitted_at_ms BIGINT NOT NULL, replay BYTEA NOT NULL);"
      "CREATE INDEX runs_by_player ON runs (player_id, score);"
      "CREATE TABLE board_rows (board SMALLINT NOT NULL, period BIGINT NOT NULL, player_id TEXT NOT NULL,"
      " score INTEGER NOT NULL, run_id BIGINT NOT NULL REFERENCES runs (id), achieved_at_ms BIGINT NOT NULL,"
      " PRIMARY KEY (board, period, player_id));"
      "CREATE INDEX board_rows_by_rank ON board_rows (board, period, score DESC, run_id);"
      "CREATE TABLE score_counts (board SMALLINT NOT NULL, period BIGINT NOT NULL, score INTEGER NOT NULL,"
      " players BIGINT NOT NULL, PRIMARY KEY (board, period, score));",
  };
  // Both lists are static, so the returned reference stays valid after the call.
  return dialect == SqlDialect::Postgres ? postgres : sqlite;
}

}  // namespace server
