/*
 * Runs numbered statements and whole scripts over one libpq connection and turns failures into
 * exceptions. Run prepares a statement on first use, binds the values, executes it and copies the
 * result into SqlRows. When the connection drops, EnsureConnected opens a new session and still
 * throws, so that the caller repeats its transaction from the start. `_prepared` describes the
 * current server session and must be cleared with it.
 */
#include "server/storage/PostgresConnection.h"

#include <libpq-fe.h>

#include <memory>
#include <string>
#include <vector>

namespace server {

namespace {
// The type number PostgreSQL gives bytea columns; Run uses it to see which cells need decoding.
constexpr Oid BYTEA_OID = 17;
// Any number the same for every process: the one lock that lets one process migrate at a time.
constexpr const char* MIGRATION_LOCK = "SELECT pg_advisory_xact_lock(7413209518)";

struct ResultDeleter {
  void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

std::string ErrorOf(pg_conn* conn, const PGresult* result) {
  // Without a result the message is taken from the connection. libpq ends its messages with a
  // newline, which is cut off below.
  std::string message = result ? PQresultErrorMessage(result) : PQerrorMessage(conn);
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  return message.empty() ? "no reason given" : message;
}

// Serialisation failures and deadlocks are PostgreSQL's way of asking for the transaction again.
bool Retryable(const PGresult* result) {
  const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  // Errors raised inside libpq, such as a lost connection, carry no SQLSTATE.
  if (!state) return false;
  const std::string code(state);
  return code == "40001" || code == "40P01";
}
}  // namespace

PostgresConnection::PostgresConnection(const std::string& url) {
  _conn = PQconnectdb(url.c_str());
  if (!_conn || PQstatus(_conn) != CONNECTION_OK) {
    // The reason is copied before PQfinish frees the connection that holds it. The connection is
    // closed here because a constructor that throws gets no destructor call.
    const std::string reason = _conn ? ErrorOf(_conn, nullptr) : "out of memory";
    PQfinish(_conn);
    _conn = nullptr;
    throw StoreError("cannot connect to PostgreSQL: " + reason);
  }
  RunScript("SET statement_timeout = '15s'; SET client_min_messages = warning");
}

PostgresConnection::~PostgresConnection() { PQfinish(_conn); }

std::string PostgresConnection::Describe() const {
  const char* host = PQhost(_conn);
  const char* port = PQport(_conn);
  const char* db = PQdb(_conn);
  return std::string(host ? host : "?") + ":" + (port ? port : "?") + "/" + (db ? db : "?");
}

// Returns only if the connection was already good. Otherwise it throws: StoreError when
// reconnecting fails, RetryableStoreError when it succeeds.
void PostgresConnection::EnsureConnected() {
  // PQstatus reports what libpq last saw and asks the server nothing, so a dropped connection
  // shows up only after a call on it has failed.
  if (PQstatus(_conn) == CONNECTION_OK) return;
  PQreset(_conn);
  // Prepared statements belong to a session. With the old flags kept, Run would execute names the
  // new session does not know.
  _prepared = {};
  if (PQstatus(_conn) != CONNECTION_OK) throw StoreError("the connection to PostgreSQL is lost: " + ErrorOf(_conn, nullptr));
  // The settings were lost with the old session too, so they are made again.
  RunScript("SET statement_timeout = '15s'; SET client_min_messages = warning");
  // The transaction the caller was in is gone with the connection: it is tried again whole.
  throw RetryableStoreError("the connection to PostgreSQL was lost and has been opened again");
}

void PostgresConnection::BeginWrite() { RunScript("BEGIN"); }
void PostgresConnection::BeginRead() { RunScript("BEGIN READ ONLY"); }
void PostgresConnection::Commit() { RunScript("COMMIT"); }

void PostgresConnection::Rollback() noexcept {
  // A lost connection has no transaction left to undo, as the server rolls it back by itself.
  if (PQstatus(_conn) != CONNECTION_OK) return;
  if (PQtransactionStatus(_conn) == PQTRANS_IDLE) return;
  PQclear(PQexec(_conn, "ROLLBACK"));
}

// The lock is bound to the transaction, so Commit or Rollback releases it and there is no unlock
// call. It must follow BeginWrite: outside a transaction it would be released as soon as this
// statement ended.
void PostgresConnection::LockForMigration() { RunScript(MIGRATION_LOCK); }

void PostgresConnection::RunScript(std::string_view script) {
  // PQexec needs a zero byte at the end, which a view does not promise.
  const std::string text(script);
  Result result(PQexec(_conn, text.c_str()));
  const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
  // On a lost connection this call throws, so the two lines below see only errors reported on a
  // live one.
  if (PQstatus(_conn) != CONNECTION_OK) EnsureConnected();
  if (Retryable(result.get())) throw RetryableStoreError("PostgreSQL: " + ErrorOf(_conn, result.get()));
  throw StoreError("PostgreSQL: " + ErrorOf(_conn, result.get()));
}

SqlRows PostgresConnection::Run(Sql statement, std::initializer_list<SqlParam> params) {
  EnsureConnected();
  const auto index = static_cast<std::size_t>(statement);
  // The name on the server is "s" and the statement's number, such as "s4", so it is unique within
  // the session.
  std::string name = std::to_string(index);
  name.insert(name.begin(), 's');
  if (!_prepared[index]) {
    const std::string text(SqlText(statement, SqlDialect::Postgres));
    // No parameter types are given; the server works them out from the statement.
    Result prepared(PQprepare(_conn, name.c_str(), text.c_str(), 0, nullptr));
    if (!prepared || PQresultStatus(prepared.get()) != PGRES_COMMAND_OK) {
      if (PQstatus(_conn) != CONNECTION_OK) EnsureConnected();
      throw StoreError("PostgreSQL, preparing a statement: " + ErrorOf(_conn, prepared.get()));
    }
    // Set only after success, so a failed preparation is tried again at the next call.
    _prepared[index] = true;
  }
  std::vector<std::string> integers;
  // Reserving is required, not just faster: `values` keeps pointers into these strings, and a
  // growing vector would move them and leave the pointers dangling.
  integers.reserve(params.size());
  std::vector<const char*> values;
  std::vector<int> lengths;
  std::vector<int> formats;
  for (const SqlParam& p : params) {
    if (p.kind == SqlParam::Kind::Integer) {
      integers.push_back(std::to_string(p.integer));
      values.push_back(integers.back().c_str());
      lengths.push_back(0);
      formats.push_back(0);
    } else {
      // Bytes are passed straight from the caller's view with their length, which libpq needs for
      // binary values. For text this pointer only holds the place and is replaced below.
      values.push_back(p.text.data());
      lengths.push_back(static_cast<int>(p.text.size()));
      formats.push_back(p.kind == SqlParam::Kind::Bytes ? 1 : 0);
    }
  }
  // Text parameters must end with a zero byte for libpq: copy those that are views.
  std::vector<std::string> texts;
  // Reserved for the same reason as `integers`: pointers into the elements are kept.
  texts.reserve(params.size());
  std::size_t i = 0;
  for (const SqlParam& p : params) {
    if (p.kind == SqlParam::Kind::Text) {
      texts.emplace_back(p.text);
      values[i] = texts.back().c_str();
    }
    ++i;
  }
  // The final 0 asks for results as text, so integers arrive in decimal, as SqlRows::Int expects,
  // and bytea arrives escaped.
  Result result(PQexecPrepared(_conn, name.c_str(), static_cast<int>(values.size()), values.data(), lengths.data(), formats.data(), 0));
  const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
  if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
    if (PQstatus(_conn) != CONNECTION_OK) EnsureConnected();
    if (Retryable(result.get())) throw RetryableStoreError("PostgreSQL: " + ErrorOf(_conn, result.get()));
    throw StoreError("PostgreSQL: " + ErrorOf(_conn, result.get()));
  }
  SqlRows rows;
  // A command that returns no rows has a count of 0 here and gives an empty SqlRows.
  const int count = PQntuples(result.get());
  const int columns = PQnfields(result.get());
  for (int r = 0; r < count; ++r) {
    std::vector<std::optional<std::string>> cells;
    cells.reserve(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c) {
      // NULL has to be tested first, because PQgetvalue returns an empty string for it.
      if (PQgetisnull(result.get(), r, c)) {
        cells.emplace_back(std::nullopt);
      } else if (PQftype(result.get(), c) == BYTEA_OID) {
        std::size_t length = 0;
        // libpq allocates the decoded bytes, so they are copied into the cell and then released
        // with PQfreemem.
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(PQgetvalue(result.get(), r, c)), &length);
        if (!bytes) throw StoreError("PostgreSQL: out of memory reading bytes");
        cells.emplace_back(std::string(reinterpret_cast<const char*>(bytes), length));
        PQfreemem(bytes);
      } else {
        cells.emplace_back(std::string(PQgetvalue(result.get(), r, c), static_cast<std::size_t>(PQgetlength(result.get(), r, c))));
      }
    }
    rows.AddRow(std::move(cells));
  }
  return rows;
}

}  // namespace server
