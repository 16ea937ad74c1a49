/*
 * Runs the leaderboard's reads and its submission transaction over a pool of SQL connections.
 * Public calls borrow a connection through Acquire and hold it in a Lease, whose destructor hands
 * it back through Release; the mutex guards only the idle list, not the SQL work. Construction
 * opens the pool and migrates the schema before the store can be used. Submit repeats SubmitOnce
 * on retryable failures; each try writes the run, the player's rows and the score counts in one
 * transaction, then asks RankOf for the resulting ranks.
 */
#include "server/storage/SqlStore.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace server {

namespace {
// Total tries, the first included, for a submission and for the start-up migration: the fifth
// retryable failure goes to the caller.
constexpr int SUBMIT_ATTEMPTS = 5;

// A read tried again once when the connection had to be opened again under it.
template <class Read>
auto ReadWithRetry(Read&& read) {
  // Callers take their Lease inside `read`, so unwinding has returned the connection before the
  // second call acquires one. A second failure goes to the caller, and `read` must be harmless to
  // run twice.
  try {
    return read();
  } catch (const RetryableStoreError&) {
    return read();
  }
}

// Expects the columns player id, name, score, run id and time in that order, so Top, Above and
// Below have to select them alike. The rank stays 0 for the caller to fill in.
std::vector<BoardRow> RowsOf(const SqlRows& rows) {
  std::vector<BoardRow> out;
  out.reserve(rows.Count());
  for (std::size_t i = 0; i < rows.Count(); ++i) {
    BoardRow row;
    row.playerId = rows.Bytes(i, 0);
    row.name = rows.Bytes(i, 1);
    row.score = static_cast<int32_t>(rows.Int(i, 2));
    row.runId = rows.Int(i, 3);
    row.achievedAtMs = rows.Int(i, 4);
    out.push_back(std::move(row));
  }
  return out;
}

// A transaction that rolls back unless committed.
class Transaction {
 public:
  // If the begin throws, the destructor does not run and no rollback is sent. Declare a
  // Transaction after its Lease: destruction runs in reverse, so the rollback comes before the
  // connection returns to the pool.
  Transaction(SqlConnection& connection, bool write) : _connection(connection) {
    if (write)
      _connection.BeginWrite();
    else
      _connection.BeginRead();
  }
  ~Transaction() {
    if (!_done) _connection.Rollback();
  }
  void Commit() {
    _connection.Commit();
    // Set only once the commit has returned, so a commit that throws is still followed by a
    // rollback.
    _done = true;
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

 private:
  SqlConnection& _connection;
  bool _done = false;
};
}  // namespace

// A connection borrowed from the pool, given back when the lease ends (or dropped, when it
// failed in a way that may have left it unusable).
class SqlStore::Lease {
 public:
  Lease(SqlStore& store, std::unique_ptr<SqlConnection> connection) : _store(store), _connection(std::move(connection)) {}
  // Moving empties the source's pointer, so only the new lease gives the connection back.
  Lease(Lease&& other) noexcept : _store(other._store), _connection(std::move(other._connection)) {}
  ~Lease() {
    if (_connection) _store.Release(std::move(_connection));
  }
  SqlConnection& operator*() { return *_connection; }
  SqlConnection* operator->() { return _connection.get(); }

 private:
  SqlStore& _store;
  std::unique_ptr<SqlConnection> _connection;
};

// A pool size of zero or less still opens one connection; Migrate needs it, and Acquire would wait
// forever without it. The migration takes no lease because no other thread can reach the store
// yet.
SqlStore::SqlStore(SqlDialect dialect, std::string description, int poolSize, const ConnectionFactory& connect,
                   std::function<int64_t()> clockMs)
    : _dialect(dialect), _description(std::move(description)), _clockMs(std::move(clockMs)) {
  for (int i = 0; i < std::max(1, poolSize); ++i) _idle.push_back(connect());
  Migrate(*_idle.front());
}

// Blocks without a time limit until a connection is idle. A thread that already holds a lease
// should not call this: with a pool of one it would wait for itself, which is why SubmitOnce and
// RankOf are handed their connection.
SqlStore::Lease SqlStore::Acquire() {
  std::unique_lock lock(_mutex);
  _returned.wait(lock, [this] { return !_idle.empty(); });
  std::unique_ptr<SqlConnection> connection = std::move(_idle.back());
  _idle.pop_back();
  return Lease(*this, std::move(connection));
}

void SqlStore::Release(std::unique_ptr<SqlConnection> connection) {
  {
    std::lock_guard lock(_mutex);
    _idle.push_back(std::move(connection));
  }
  // Notified outside the lock, so the woken thread can take the mutex at once. One returned
  // connection can serve one waiter.
  _returned.notify_one();
}

// Each try is a whole transaction, so a failure part-way leaves no half-applied versions and the
// next try reads the version afresh. The lock comes before that read, so that two servers starting
// together do not apply the same script twice.
void SqlStore::Migrate(SqlConnection& connection) {
  const std::vector<std::string_view>& migrations = SchemaMigrations(_dialect);
  for (int attempt = 1;; ++attempt) {
    try {
      Transaction transaction(connection, true);
      connection.LockForMigration();
      connection.RunScript(MigrationTableScript(_dialect));
      const int64_t have = connection.Run(Sql::SchemaVersion, {}).Int(0, 0);
      if (have > static_cast<int64_t>(migrations.size()))
        throw StoreError("the database's schema is at version " + std::to_string(have) + ", newer than this server's " +
                         std::to_string(migrations.size()) + ": run a newer snowlark-server");
      // With 4 scripts and a database at version 2, this runs elements 2 and 3 and records them as
      // versions 3 and 4. At version 4 the loop does nothing.
      for (std::size_t version = static_cast<std::size_t>(have) + 1; version <= migrations.size(); ++version) {
        connection.RunScript(migrations[version - 1]);
        connection.Run(Sql::RecordMigration, {SqlInt(static_cast<int64_t>(version)), SqlInt(_clockMs())});
      }
      transaction.Commit();
      return;
    } catch (const RetryableStoreError&) {
      if (attempt >= SUBMIT_ATTEMPTS) throw;
    }
  }
}

int SqlStore::SchemaVersion() {
  return ReadWithRetry([&] {
    Lease connection = Acquire();
    return static_cast<int>(connection->Run(Sql::SchemaVersion, {}).Int(0, 0));
  });
}

void SqlStore::Ping() {
  ReadWithRetry([&] {
    Lease connection = Acquire();
    connection->Run(Sql::Ping, {});
    return 0;
  });
}

// Only an early answer: another submission may store the same replay afterwards, so the insert in
// SubmitOnce decides.
bool SqlStore::HasReplay(const std::string& replayHash) {
  return ReadWithRetry([&] {
    Lease connection = Acquire();
    return !connection->Run(Sql::HasReplay, {SqlBytes(replayHash)}).Empty();
  });
}

bool SqlStore::KeyMatches(const std::string& playerId, const std::string& playerKeyHash) {
  return ReadWithRetry([&] {
    Lease connection = Acquire();
    SqlRows rows = connection->Run(Sql::PlayerKey, {SqlText(playerId)});
    // An unknown player matches whatever the key, since the first submission claims the id.
    return rows.Empty() || rows.Bytes(0, 0) == playerKeyHash;
  });
}

// Keeps one connection for all its tries. A failed try has been rolled back by its Transaction
// before the next begins, so nothing is counted twice.
SubmitResult SqlStore::Submit(const VerifiedRunRecord& run) {
  Lease connection = Acquire();
  for (int attempt = 1;; ++attempt) {
    try {
      return SubmitOnce(*connection, run);
    } catch (const RetryableStoreError&) {
      if (attempt >= SUBMIT_ATTEMPTS) throw;
    }
  }
}

SubmitResult SqlStore::SubmitOnce(SqlConnection& c, const VerifiedRunRecord& run) {
  SubmitResult result;
  Transaction transaction(c, true);
  c.Run(Sql::InsertPlayerIfNew, {SqlText(run.playerId), SqlBytes(run.playerKeyHash), SqlText(run.name)});
  // Read back after the insert, so the same comparison covers a player just created and one who
  // existed before.
  SqlRows heldKey = c.Run(Sql::PlayerKeyForWrite, {SqlText(run.playerId)});
  if (heldKey.Empty() || heldKey.Bytes(0, 0) != run.playerKeyHash) {
    result.outcome = SubmitOutcome::WrongKey;
    return result;  // rolled back: a new player row is not kept either
  }
  SqlRows inserted = c.Run(Sql::InsertRun, {SqlBytes(run.replayHash), SqlText(run.playerId), SqlInt(run.score), SqlInt(run.frames),
                                            SqlInt(static_cast<int64_t>(run.seed)), SqlInt(run.rulesVersion),
                                            SqlInt(run.submittedAtMs), SqlBytes(run.replay)});
  // No returned row means the replay hash is already stored. The key was checked first, so a known
  // replay sent with a wrong key is reported as WrongKey.
  if (inserted.Empty()) {
    result.outcome = SubmitOutcome::Duplicate;
    return result;
  }
  result.runId = inserted.Int(0, 0);
  // Done only after both refusals are ruled out, so a refused submission cannot rename the player.
  c.Run(Sql::UpdatePlayerName, {SqlText(run.playerId), SqlText(run.name)});

  // The score counts are changed in one order in every transaction, so two submissions that
  // touch the same counts never wait on each other in a circle.
  std::vector<std::tuple<int, int64_t, int32_t, int>> countChanges;
  const std::array<BoardPeriod, 3> periods = PeriodsAt(run.submittedAtMs);
  // The score and run standing in the player's row on each board after this submission. Ranks are
  // worked out from these, so a weaker run still reports the rank of the player's best.
  std::array<std::pair<int32_t, int64_t>, 3> held{};
  for (std::size_t b = 0; b < periods.size(); ++b) {
    const BoardPeriod& period = periods[b];
    const int board = static_cast<int>(period.board);
    SqlRows row = c.Run(Sql::SelectRow, {SqlInt(board), SqlInt(period.key), SqlText(run.playerId)});
    if (row.Empty()) {
      c.Run(Sql::InsertRow, {SqlInt(board), SqlInt(period.key), SqlText(run.playerId), SqlInt(run.score), SqlInt(result.runId),
                             SqlInt(run.submittedAtMs)});
      countChanges.emplace_back(board, period.key, run.score, 1);
      held[b] = {run.score, result.runId};
      result.improved[b] = true;
    } else {
      const auto oldScore = static_cast<int32_t>(row.Int(0, 0));
      if (run.score > oldScore) {
        c.Run(Sql::UpdateRow, {SqlInt(board), SqlInt(period.key), SqlText(run.playerId), SqlInt(run.score), SqlInt(result.runId),
                               SqlInt(run.submittedAtMs)});
        // The player moves from one score's count to another's: beating 1200 with 1350 gives -1 at
        // 1200 and +1 at 1350, and the board's total stays the same.
        countChanges.emplace_back(board, period.key, oldScore, -1);
        countChanges.emplace_back(board, period.key, run.score, 1);
        held[b] = {run.score, result.runId};
        result.improved[b] = true;
      } else {
        held[b] = {oldScore, row.Int(0, 1)};  // an equal score keeps the earlier run
      }
    }
  }
  std::sort(countChanges.begin(), countChanges.end());
  for (const auto& [board, key, score, delta] : countChanges)
    c.Run(Sql::AddToScoreCount, {SqlInt(board), SqlInt(key), SqlInt(score), SqlInt(delta)});
  // Ranks are read after the counts are changed and before the commit, so they include this
  // submission.
  for (std::size_t b = 0; b < periods.size(); ++b) result.ranks[b] = RankOf(c, periods[b], held[b].first, held[b].second);
  result.newBest = result.improved[0];
  transaction.Commit();
  return result;
}

// Ranks start at 1, and tied players get distinct ranks by run: with 3 players above and 1 earlier
// run at the same score, the rank is 1 + 3 + 1 = 5.
int64_t SqlStore::RankOf(SqlConnection& c, const BoardPeriod& period, int32_t score, int64_t runId) {
  const int board = static_cast<int>(period.board);
  const int64_t above = c.Run(Sql::PlayersAbove, {SqlInt(board), SqlInt(period.key), SqlInt(score)}).Int(0, 0);
  const int64_t ties = c.Run(Sql::TiesBefore, {SqlInt(board), SqlInt(period.key), SqlInt(score), SqlInt(runId)}).Int(0, 0);
  return 1 + above + ties;
}

std::vector<BoardRow> SqlStore::Top(const BoardPeriod& period, int limit) {
  return ReadWithRetry([&] {
    Lease connection = Acquire();
    std::vector<BoardRow> rows =
        RowsOf(connection->Run(Sql::Top, {SqlInt(static_cast<int>(period.board)), SqlInt(period.key), SqlInt(limit)}));
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].rank = static_cast<int64_t>(i) + 1;
    return rows;
  });
}

std::vector<BoardRow> SqlStore::Around(const BoardPeriod& period, const std::string& playerId, int each) {
  return ReadWithRetry([&]() -> std::vector<BoardRow> {
    Lease connection = Acquire();
    SqlConnection& c = *connection;
    // One read transaction, so the rank and the rows around it come from the same moment.
    Transaction transaction(c, false);
    const int board = static_cast<int>(period.board);
    SqlRows mine = c.Run(Sql::SelectRow, {SqlInt(board), SqlInt(period.key), SqlText(playerId)});
    if (mine.Empty()) return {};
    const auto score = static_cast<int32_t>(mine.Int(0, 0));
    const int64_t runId = mine.Int(0, 1);
    const int64_t rank = RankOf(c, period, score, runId);
    std::vector<BoardRow> above = RowsOf(c.Run(Sql::Above, {SqlInt(board), SqlInt(period.key), SqlInt(score), SqlInt(runId), SqlInt(each)}));
    // One more than `each`, because the player's own row takes the first place.
    std::vector<BoardRow> below = RowsOf(c.Run(Sql::Below, {SqlInt(board), SqlInt(period.key), SqlInt(score), SqlInt(runId), SqlInt(each + 1)}));
    transaction.Commit();
    // "Below" starts at the player's own row: the first row not above them.
    std::vector<BoardRow> out(above.rbegin(), above.rend());
    // The rows above arrive nearest first and were reversed. For rank 5 with two rows above, they
    // get 5 - 2 = 3 and 5 - 1 = 4, and the rows below continue from 5.
    for (std::size_t i = 0; i < out.size(); ++i) out[i].rank = rank - static_cast<int64_t>(out.size() - i);
    for (std::size_t i = 0; i < below.size(); ++i) {
      below[i].rank = rank + static_cast<int64_t>(i);
      out.push_back(std::move(below[i]));
    }
    return out;
  });
}

std::optional<StoredRun> SqlStore::Run(int64_t id) {
  return ReadWithRetry([&]() -> std::optional<StoredRun> {
    Lease connection = Acquire();
    SqlRows rows = connection->Run(Sql::SelectRun, {SqlInt(id)});
    if (rows.Empty()) return std::nullopt;
    StoredRun run;
    run.id = rows.Int(0, 0);
    run.playerId = rows.Bytes(0, 1);
    run.name = rows.Bytes(0, 2);
    run.score = static_cast<int32_t>(rows.Int(0, 3));
    run.frames = static_cast<int32_t>(rows.Int(0, 4));
    // Undoes the signed cast made when the run was stored: a seed of 2^64 - 1 is kept as -1 and
    // comes back unchanged.
    run.seed = static_cast<uint64_t>(rows.Int(0, 5));
    run.rulesVersion = static_cast<uint32_t>(rows.Int(0, 6));
    run.submittedAtMs = rows.Int(0, 7);
    run.replay = rows.Bytes(0, 8);
    return run;
  });
}

// One read transaction holds the five queries together, so a submission between them does not show
// up as a mismatch. There is no retry here: a retryable failure reaches the caller.
StoreAudit SqlStore::Audit() {
  Lease connection = Acquire();
  SqlConnection& c = *connection;
  Transaction transaction(c, false);
  StoreAudit audit;
  audit.runs = c.Run(Sql::AuditRuns, {}).Int(0, 0);
  audit.rows = c.Run(Sql::AuditRows, {}).Int(0, 0);
  audit.rowsWithoutRun = c.Run(Sql::AuditRowsWithoutRun, {}).Int(0, 0);
  audit.rowsNotPlayersBest = c.Run(Sql::AuditRowsNotBest, {}).Int(0, 0);
  audit.countMismatches = c.Run(Sql::AuditCountMismatches, {}).Int(0, 0);
  transaction.Commit();
  return audit;
}

}  // namespace server
