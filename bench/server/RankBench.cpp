// snowlark_rank_bench --db SQLITE_FILE|postgresql://... --rows N: how fast the boards answer
// with N players on one board. The board is filled directly (players, one row each, their
// score counts) and then read through the store as the API reads it: the top ten, and a player's
// rank with the rows around it, for players at the top, the middle and the bottom; and a new
// run submitted. Prints the median and slowest milliseconds of each.
#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/Crypto.h"
#include "server/storage/OpenStore.h"

namespace {

using Clock = std::chrono::steady_clock;

// Scores spread over 0 to 5,000 m, as a real board's would be, many players sharing each.
constexpr const char* SQLITE_FILL[] = {
    "PRAGMA foreign_keys = OFF",
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
    "INSERT INTO players (player_id, key_hash, name) SELECT 'bench-' || i, x'00', 'Lark ' || i FROM n",
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
    "INSERT INTO board_rows (board, period, player_id, score, run_id, achieved_at_ms) "
    "SELECT 0, 0, 'bench-' || i, (i * 7919) % 50000, i, i FROM n",
    "INSERT INTO score_counts (board, period, score, players) SELECT board, period, score, COUNT(*) FROM board_rows GROUP BY board, period, score",
};
// Run in order, since the score counts are computed from the board rows. The constraint goes first
// because the rows name run ids for which no run is inserted. The cast on $1 gives the parameter
// its type, as none is passed with the call.
constexpr const char* POSTGRES_FILL[] = {
    "ALTER TABLE board_rows DROP CONSTRAINT IF EXISTS board_rows_run_id_fkey",
    "INSERT INTO players (player_id, key_hash, name) SELECT 'bench-' || i, '\\x00', 'Lark ' || i FROM generate_series(1, $1::bigint) i",
    "INSERT INTO board_rows (board, period, player_id, score, run_id, achieved_at_ms) "
    "SELECT 0, 0, 'bench-' || i, (i * 7919) % 50000, i, i FROM generate_series(1, $1::bigint) i",
    "INSERT INTO score_counts (board, period, score, players) SELECT board, period, score, COUNT(*) FROM board_rows GROUP BY board, period, score",
    "ANALYZE",
};

// Writes the rows straight into tables that must already exist, which is why main opens the store
// once beforehand. Any failing statement is reported and ends the fill with false.
bool FillSqlite(const std::string& path, long long rows) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return false;
  // All inserts share one transaction, so a failure part way commits nothing.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  for (const char* sql : SQLITE_FILL) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) return std::fprintf(stderr, "%s\n", sqlite3_errmsg(db)), false;
    // Only the two recursive inserts have a row limit to bind; binding on the others would be an
    // error.
    if (sqlite3_bind_parameter_count(s) > 0) sqlite3_bind_int64(s, 1, rows);
    const int code = sqlite3_step(s);
    sqlite3_finalize(s);
    if (code != SQLITE_DONE) return std::fprintf(stderr, "%s\n", sqlite3_errmsg(db)), false;
  }
  // ANALYZE gives the query planner statistics about the filled tables before the reads are timed.
  sqlite3_exec(db, "COMMIT; ANALYZE", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return true;
}

// Each statement commits by itself here, so unlike the SQLite fill, a failure leaves the work of
// the earlier statements in the database.
bool FillPostgres(const std::string& url, long long rows) {
  PGconn* conn = PQconnectdb(url.c_str());
  if (PQstatus(conn) != CONNECTION_OK) return std::fprintf(stderr, "%s", PQerrorMessage(conn)), false;
  const std::string count = std::to_string(rows);
  for (const char* sql : POSTGRES_FILL) {
    const char* values[] = {count.c_str()};
    // PostgreSQL rejects a call whose parameter count differs from the statement's, so the value
    // is passed only where $1 occurs.
    const bool hasParam = std::string(sql).find("$1") != std::string::npos;
    PGresult* result = PQexecParams(conn, sql, hasParam ? 1 : 0, nullptr, hasParam ? values : nullptr, nullptr, nullptr, 0);
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    if (!ok) std::fprintf(stderr, "%s", PQresultErrorMessage(result));
    // The error text belongs to the result, so it is printed before the result is cleared.
    PQclear(result);
    if (!ok) return PQfinish(conn), false;
  }
  PQfinish(conn);
  return true;
}

// Collects the durations of one kind of call. Print sorts them in place and needs at least one
// sample. With 50 samples the median shown is element 25, the upper of the two in the middle.
struct Timing {
  std::vector<double> ms;
  void Add(Clock::time_point start) { ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count()); }
  void Print(const char* what) {
    std::sort(ms.begin(), ms.end());
    std::printf("  %-44s median %8.3f ms, slowest %8.3f ms (%zu)\n", what, ms[ms.size() / 2], ms.back(), ms.size());
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::string db;
  long long rows = 0;
  // An unreadable row count leaves rows at 0, which the check below turns into the usage message.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    const std::string value = argv[i + 1];
    if (flag == "--db") db = value;
    if (flag == "--rows") std::from_chars(value.data(), value.data() + value.size(), rows);
  }
  if (db.empty() || rows < 1) {
    std::fprintf(stderr, "usage: snowlark_rank_bench --db SQLITE_FILE|postgresql://... --rows N\n");
    return 2;
  }
  // The store's clock, which stands still at 0 for the whole benchmark. The stores get it by
  // reference, so it is declared before them.
  int64_t now = 0;
  try {
    server::OpenStore(db, 1, [&] { return now; }).reset();  // the schema
  } catch (const server::StoreError& e) {
    std::fprintf(stderr, "snowlark_rank_bench: %s\n", e.what());
    return 1;
  }
  const auto filling = Clock::now();
  if (!(server::IsPostgresUrl(db) ? FillPostgres(db, rows) : FillSqlite(db, rows))) return 1;
  std::printf("%s, %lld players on the all-time board, filled in %.0f s\n", server::IsPostgresUrl(db) ? "PostgreSQL" : "SQLite", rows,
              std::chrono::duration<double>(Clock::now() - filling).count());
  auto store = server::OpenStore(db, 1, [&] { return now; });
  const server::BoardPeriod all{server::Board::All, 0};
  Timing top, aroundTop, aroundMiddle, aroundBottom, submit;
  // Player i has score (i * 7919) % 50000: the first with a given score, and every 50,000th after.
  auto firstWithScore = [](long long score) {
    // 7919 and 50,000 share no factor, so the first 50,000 players have 50,000 different scores
    // and every score from 0 to 49,999 is found. Score 25,000 belongs to player 25,000 and score 0
    // to player 50,000.
    for (long long i = 1; i <= 50'000; ++i)
      if ((i * 7919) % 50'000 == score) return i;
    return 1LL;
  };
  const long long high = firstWithScore(49'990), middle = firstWithScore(25'000), low = firstWithScore(0);
  // Times only the Around call: the id is built into its argument, but the check for an empty
  // answer comes after the sample is taken.
  auto time = [&](Timing& timing, long long id) {
    const auto t = Clock::now();
    const auto window = store->Around(all, "bench-" + std::to_string(id), 5);
    timing.Add(t);
    if (window.empty()) std::fprintf(stderr, "snowlark_rank_bench: bench-%lld has no row\n", id);
  };
  for (int i = 0; i < 50; ++i) {
    auto t = Clock::now();
    store->Top(all, 10);
    top.Add(t);
    // Moves on to another player with the same score, so the rounds do not all ask for one row.
    // With 200,000 rows the step cycles through 0, 50,000, 100,000 and 150,000. The max keeps the
    // remainder from dividing by zero below 50,000 rows.
    const long long step = 50'000LL * (i % std::max(1LL, rows / 50'000));
    // The min keeps the id on the board when there are fewer than 50,000 players.
    time(aroundTop, std::min(rows, high + step));
    time(aroundMiddle, std::min(rows, middle + step));
    time(aroundBottom, std::min(rows, low + step));
    // Every round submits a different replay text, and so a different hash, for a player not on
    // the board yet. The scores from 25,000 up fall in the middle of the range.
    server::VerifiedRunRecord run;
    run.replay = "bench run " + std::to_string(i);
    run.replayHash = engine::crypto::Sha256(run.replay);
    run.playerId = "bench-new-" + std::to_string(i);
    run.playerKeyHash = engine::crypto::Sha256("key");
    run.name = "New";
    run.score = 25'000 + i;
    run.submittedAtMs = now;
    // Restarted here so that hashing and filling in the record are not timed.
    t = Clock::now();
    store->Submit(run);
    submit.Add(t);
  }
  top.Print("top ten");
  aroundTop.Print("a player near the top: rank and 5 each side");
  aroundMiddle.Print("a player in the middle");
  aroundBottom.Print("a player at the bottom");
  submit.Print("a new run submitted (three boards, ranks)");
  return 0;
}
