// Where the leaderboard's rows live. Two backends implement it, SQLite (one machine) and
// PostgreSQL (several server processes sharing one database); the API, the tests and the load
// test see only this interface. Every statement is prepared; nothing a client sends becomes SQL.
//
// A player has one row per board and period, holding their best verified run there. Rows are
// ordered by score, highest first, and among equal scores by the run that got there first.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/storage/BoardPeriod.h"

namespace server {

// A database that cannot be reached, a statement that fails, a schema from a newer server.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A run the server has played back itself; only these figures are ever ranked.
struct VerifiedRunRecord {
  std::string replayHash;  // SHA-256 of the replay's bytes: one submission per replay
  std::string replay;      // the replay's bytes, as the client sent them
  std::string playerId;
  std::string playerKeyHash;  // SHA-256 of the player's key; the key itself is never stored
  std::string name;
  int32_t score = 0;  // tenths of a metre
  int32_t frames = 0;
  uint64_t seed = 0;
  uint32_t rulesVersion = 0;
  int64_t submittedAtMs = 0;
};

enum class SubmitOutcome {
  Stored,     // the run is kept and every board holds the player's best
  Duplicate,  // this replay was submitted before: nothing changed
  WrongKey,   // the player id belongs to another key: nothing changed
};

struct SubmitResult {
  SubmitOutcome outcome = SubmitOutcome::Stored;
  int64_t runId = 0;
  bool newBest = false;              // the all-time row is this run now
  std::array<int64_t, 3> ranks{};    // the player's rank on each board, ALL_BOARDS order
  std::array<bool, 3> improved{};    // whether this run became the player's row on that board
};

struct BoardRow {
  int64_t rank = 0;
  std::string playerId;
  std::string name;
  int32_t score = 0;
  int64_t runId = 0;
  int64_t achievedAtMs = 0;
};

struct StoredRun {
  int64_t id = 0;
  std::string playerId;
  std::string name;
  int32_t score = 0;
  int32_t frames = 0;
  uint64_t seed = 0;
  uint32_t rulesVersion = 0;
  int64_t submittedAtMs = 0;
  std::string replay;
};

// What a consistency check found; all zero is a sound database.
struct StoreAudit {
  int64_t runs = 0;
  int64_t rows = 0;
  int64_t rowsWithoutRun = 0;       // a row pointing at no stored run
  int64_t rowsNotPlayersBest = 0;   // a row whose run is not the player's best run in its period
  int64_t countMismatches = 0;      // score counts that disagree with the rows
  bool Sound() const { return rowsWithoutRun == 0 && rowsNotPlayersBest == 0 && countMismatches == 0; }
};

class Store {
 public:
  virtual ~Store() = default;

  // "sqlite /path/file.db" or "postgresql host:port/dbname" (never a password).
  virtual std::string Describe() const = 0;
  // The schema version the database is at after the start-up migrations.
  virtual int SchemaVersion() = 0;
  // A cheap round trip, for /healthz. Throws StoreError when the database does not answer.
  virtual void Ping() = 0;

  // True when this replay was stored already (a fast refusal before the costly play-back).
  virtual bool HasReplay(const std::string& replayHash) = 0;
  // False when the player id is held by another key. Unknown ids are free.
  virtual bool KeyMatches(const std::string& playerId, const std::string& playerKeyHash) = 0;

  // Stores the run and raises the player's rows where it beats them (the periods are those at
  // the run's submission time), in one transaction: a refusal (a duplicate, a wrong key) leaves
  // the database exactly as it was.
  virtual SubmitResult Submit(const VerifiedRunRecord& run) = 0;

  // The first `limit` rows of a board's period.
  virtual std::vector<BoardRow> Top(const BoardPeriod& period, int limit) = 0;
  // The player's row with up to `each` rows above and below it; empty when the player has no row.
  virtual std::vector<BoardRow> Around(const BoardPeriod& period, const std::string& playerId, int each) = 0;
  virtual std::optional<StoredRun> Run(int64_t id) = 0;

  // Reads the whole database and checks it against itself (tests and the load test only).
  virtual StoreAudit Audit() = 0;
};

}  // namespace server
